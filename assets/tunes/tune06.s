; Tune 6: "Sync Engine" by Brakkus. G minor, 150 bpm: four-to-the-floor kicks
; in the intro, then kick and snare on alternate beats.
; Voice 1 kick, snare and sixteenth bass; voice 2 the melody (or chords in
; the B part and the break); voice 3 the same notes hard-synced to voice 2
; with a rising pitch sweep, the engine's whine, a line of its own in the
; break and under D.
LOAD    = $1000
VOLUME  = 9
SPEED1  = 5
SPEED2  = 5

; instruments ------------------------------------------------------------
;                AD   SR   wave     arp     pw   sweep lo   hi   vdel vdep vspd gate filt  flags
instruments := []
instruments ..= [($07, $80, w_bass,  a_none, $80, $10,  $05, $0b, 0,   0,   0,   2,   0,    0)] ; 0 bass
instruments ..= [($08, $00, w_kick,  a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 1 kick (drum)
instruments ..= [($06, $00, w_snare, a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 2 snare (drum)
instruments ..= [($09, $a8, w_pulse, a_none, $78, $08,  $04, $0c, 12,  4,   3,   0,   0,    0)] ; 3 lead (melody)
instruments ..= [($09, $a8, w_sync,  a_none, $80, $00,  $03, $0c, 0,   0,   0,   0,   0,    0)] ; 4 sync lead (melody)
instruments ..= [($02, $a6, w_pulse, a_min,  $70, $10,  $04, $0c, 0,   0,   0,   0,   0,    0)] ; 5 minor arp
instruments ..= [($02, $a6, w_pulse, a_maj,  $70, $10,  $04, $0c, 0,   0,   0,   0,   0,    0)] ; 6 major arp
instruments ..= [($02, $a6, w_syarp, a_min,  $80, $00,  $02, $0c, 0,   0,   0,   0,   0,    0)] ; 7 synced minor arp
instruments ..= [($02, $a6, w_syarp, a_maj,  $80, $00,  $02, $0c, 0,   0,   0,   0,   0,    0)] ; 8 synced major arp
instruments ..= [($02, $00, w_hat,   a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 9 hat (drum)
BASS = I(0)
KICK = I(1)
SNARE = I(2)
LEAD = I(3)
SYNC = I(4)
ARPm = I(5)
ARPM = I(6)
SYm = I(7)
SYM = I(8)
HAT = I(9)

        .include "player.s"

; order lists -----------------------------------------------------------
; intro 4, A 8 (the riff), B 8 (chords), A 8 (the riff and its answer),
; C 8 (the B tune), break 8 (long chords in a low-pass that wobbles, the
; synced voice singing over them), A 8,
; D 8 (a tune of its own over E flat, F, G minor and D, the synced voice
; holding a line under it), turn 4; then the whole tune again
bassA   = [TR(0), p_b, TR(0), p_b, TR(-4), p_b, TR(-2), p_b]
bassB   = [TR(5), p_b, TR(5), p_b, TR(7), p_b, TR(7), p_bfill]
bassK   = [TR(0), p_bk, TR(0), p_bk, TR(-4), p_bk, TR(-2), p_bk]
bassD   = [TR(-4), p_b2, TR(-2), p_b2, TR(0), p_b2, TR(7), p_b2]
bassDf  = [TR(-4), p_b2, TR(-2), p_b2, TR(0), p_b2, TR(7), p_bfill2]
order1  .word TR(0), p_intro, p_intro, TR(-4), p_intro, TR(-2), p_intro
main1   .word bassA, bassA, bassB, bassB, bassA, bassA, bassB, bassB
        .word bassK, bassK
        .word bassA, bassA, bassD, bassDf, bassB
        .word JUMP(0)

chordB  = [TR(5), p_ch, TR(5), p_ch, TR(7), p_chM, TR(7), p_chM]
chordK  = [TR(0), p_chK, TR(0), p_chK, TR(-4), p_chKM, TR(-2), p_chKM]
order2  .word p_sil4
main2   .word p_lead0, TR(0), p_R1, p_R2, p_R1, p_R2
        .word chordB, chordB
        .word p_lead, TR(0), p_R1, p_R2, p_R3, p_R4
        .word p_lead, TR(-12), p_B1, p_B2, p_B1, p_B2
        .word p_filt, chordK, chordK
        .word p_lead0, TR(0), p_R1, p_R2, p_R1, p_R2x
        .word p_lead, p_D1, p_D2, p_D3, p_D4
        .word chordB
        .word JUMP(0)

sychB   = [TR(5), p_sy, TR(5), p_sy, TR(7), p_syM, TR(7), p_syM]
order3  .word p_sil4
main3   .word p_sil4, p_sil4
        .word sychB, sychB
        .word p_sync, TR(0), p_R1, p_R2, p_R3, p_R4
        .word p_sync, TR(-12), p_B1, p_B2, p_B1, p_B2
        .word p_sync, p_Kline1, p_Kline2
        .word TR(0), p_R1, p_R2, p_R1, p_R2x
        .word p_sync, p_Dline, p_Dline
        .word sychB
        .word JUMP(0)

; patterns: 16 rows a bar ------------------------------------------------
p_sil4  .byte D(8), REST, D(56), OFF, END
p_lead0 .byte FILT, f_lead-filtab
p_lead  .byte LEAD, END
p_sync  .byte SYNC, END
p_filt  .byte FILT, f_brk-filtab, END
p_intro .byte KICK, D(2), C4, HAT, C4, KICK, C4, HAT, C4, KICK, C4, HAT, C4, KICK, C4, HAT, D(1), C4, C4, END
p_b     .byte KICK, D(1), C4, BASS, G1, G2, G1, SNARE, C4, BASS, G1, G2, G1
        .byte KICK, C4, BASS, G1, G2, G1, SNARE, C4, BASS, G1, As2, G2, END
p_bfill .byte KICK, D(1), C4, BASS, G1, G2, G1, SNARE, C4, BASS, G1, G2, G1
        .byte KICK, C4, SNARE, C4, C4, KICK, C4, SNARE, C4, C4, KICK, C4, SNARE, C4, END
; the break: the bass on long notes
p_bk    .byte BASS, D(6), G1, D(2), G2, D(6), D2, D(2), F2, END
; under D the bass gallops
p_b2    .byte KICK, D(2), C4, BASS, G1, SNARE, D(1), C4, BASS, G1, D(2), G2
        .byte KICK, D(2), C4, BASS, D2, SNARE, D(1), C4, BASS, D2, D(2), F2, END
p_bfill2 .byte KICK, D(2), C4, BASS, G1, SNARE, D(1), C4, BASS, G1, D(2), G2
        .byte SNARE, D(1), C4, REST, SNARE, C4, KICK, C4, SNARE, C4, KICK, C4, REST, SNARE, C4, END

; chords, a bar each on G: a gallop of sixteenths
p_ch    .byte ARPm, D(2), G3, D(1), G3, G3, D(2), G3, D(1), G3, G3, D(2), G3, D(1), G3, G3, D(4), G3, END
p_chM   .byte ARPM, D(2), G3, D(1), G3, G3, D(2), G3, D(1), G3, G3, D(2), G3, D(1), G3, G3, D(4), G3, END
p_sy    .byte SYm, D(2), G4, D(1), G4, G4, D(2), G4, D(1), G4, G4, D(2), G4, D(1), G4, G4, D(4), G4, END
p_syM   .byte SYM, D(2), G4, D(1), G4, G4, D(2), G4, D(1), G4, G4, D(2), G4, D(1), G4, G4, D(4), G4, END
; the break's long chords
p_chK   .byte ARPm, D(12), G3, D(4), G3, END
p_chKM  .byte ARPM, D(12), G3, D(4), G3, END

; the riff, two bars a pattern (Gm Gm Eb F), its answer, and the B tune
; (Cm Cm D D)
p_R1    .byte D(3), G5, G5, D(2), As5, D(4), D6, D(2), C6, As5
        .byte D(3), A5, F5, D(2), G5, D(8), D5, END
p_R2    .byte D(3), Ds5, G5, D(2), As5, D(4), Ds6, D(2), D6, C6
        .byte D(3), D6, C6, D(2), As5, D(4), A5, F5, END
p_R2x   .byte D(3), Ds5, G5, D(2), As5, D(4), Ds6, D(2), D6, C6
        .byte D(3), D6, C6, D(2), As5, D(8), A5, END
p_R3    .byte D(2), D6, C6, As5, A5, D(4), G5, D(2), A5, As5
        .byte D(3), C6, D6, D(2), F6, D(8), D6, END
p_R4    .byte D(4), Ds6, D(2), D6, C6, D(4), G5, D(2), As5, C6
        .byte D(3), A5, C6, D(2), F6, D(8), G6, END
p_B1    .byte D(4), C6, Ds6, G6, Ds6
        .byte D(3), D6, C6, D(2), As5, D(8), C6, END
p_B2    .byte D(4), A5, D6, Fs6, D6
        .byte D(8), A6, D(4), Fs6, D6, END
; D: over E flat, F, G minor and D
p_D1    .byte D(3), As5, Ds6, D(2), G6, D(3), F6, D(5), Ds6
        .byte D(3), C6, F6, D(2), A6, D(3), G6, D(5), F6, END
p_D2    .byte D(2), G6, D6, As5, G5, D(4), D6, D(2), G6, F6
        .byte D(8), Fs6, D(4), A6, Fs6, END
p_D3    .byte D(3), G6, As6, D(2), G6, D(3), Ds6, D(5), As5
        .byte D(3), A5, C6, D(2), F6, D(3), C6, D(5), A5, END
p_D4    .byte D(4), G5, D(2), As5, D6, D(4), G6, D(2), F6, D6
        .byte D(12), Fs6, D(4), REST, END
; in the break the synced voice sings over the long chords
p_Kline1 .byte D(8), D5, D(4), C5, As4, D(16), G4, D(8), G4, As4, A4, C5, END
p_Kline2 .byte D(8), D5, D(4), F5, G5, D(16), D5, D(8), Ds5, G5, D(4), F5, D(2), G5, F5, D(8), D5, END
; under D the synced voice holds a line
p_Dline .byte D(16), G4, A4, As4, D(8), A4, Fs4, END

; wave programs -----------------------------------------------------------
wavetab .byte $08,0, HOLD,0
w_bass  .byte $21,12, $41,0, HOLD, 0
w_pulse .byte $41,0, HOLD, 0
; hard sync to voice 2: the synced oscillator rises from an octave to two
; and a half octaves above and back, a frame a step
w_sync  .byte $43,12, $43,13, $43,14, $43,15, $43,16, $43,17, $43,18, $43,19
        .byte $43,20, $43,21, $43,22, $43,23, $43,24, $43,25, $43,26, $43,27
w_syncw .byte $43,28, $43,29, $43,30, $43,29, $43,28, $43,27, $43,26, $43,25
        .byte $43,24, $43,23, $43,22, $43,21, $43,22, $43,23, $43,24, $43,25
        .byte $43,26, $43,27, $ff, w_syncw-wavetab
w_syarp .byte $23,19, $23,22, $23,26, $23,29, $23,31, $23,34, HOLD, 0
        .include "drums.s"

; arpeggios ---------------------------------------------------------------
arptab  .byte 0, $80
a_none  = arptab
a_min   .byte 0, 3, 7, $80|(a_min-arptab)
a_maj   .byte 0, 4, 7, $80|(a_maj-arptab)

; filter programs ---------------------------------------------------------
filtab  .byte 0, 0, 0
; the lead and the synced voice through a low-pass high up, which takes
; the edge off the sync's top
f_lead   .byte $90, $06, $50
        .byte 0, 0, 0
; the break: the long chords and synced chords through a resonant
; low-pass that wobbles, twice a bar
f_brk   .byte $90, $f6, $50
f_brkw  .byte 40, $00, $e0
        .byte 40, $ff, $20
        .byte 0, f_brkw-filtab, 0

; notes ------------------------------------------------------------------
        .enc "ascii"
tune_notes
        .text "SYNC ENGINE - G MINOR AT 150 BPM, KICK AND SNARE ON EVERY BEAT.", 13
        .text "VOICE THREE IS HARD-SYNCED TO VOICE TWO AND SWEEPS FROM ONE OCTAVE", 13
        .text "TO TWO AND A HALF ABOVE IT: THAT WHINE IS THE ENGINE.", 13
        .text 13
        .include "notes.s"
