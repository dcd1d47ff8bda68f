; Tune 3: "Copper Skyline" by Brakkus. F major, 115 bpm in swung 16ths (rows of
; 8 and 5 frames), bouncy pop.
; Voice 1 octave bass and drums, voice 2 bright arpeggios, voice 3 a pulse
; lead whose width sweeps, with slides; in the second A the two upper
; voices change places. A gentle low-pass keeps the lead's top soft.
LOAD    = $1000
VOLUME  = 11
SPEED1  = 8
SPEED2  = 5

; instruments ------------------------------------------------------------
;                AD   SR   wave     arp     pw   sweep lo   hi   vdel vdep vspd gate filt  flags
instruments := []
instruments ..= [($08, $98, w_bass,  a_none, $80, $08,  $05, $0b, 0,   0,   0,   4,   0,    0)] ; 0 bass
instruments ..= [($08, $00, w_kick,  a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 1 kick (drum)
instruments ..= [($06, $00, w_snare, a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 2 snare (drum)
instruments ..= [($02, $00, w_hat,   a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 3 hat (drum)
instruments ..= [($02, $a4, w_arp,   a_min,  $70, $10,  $04, $0c, 0,   0,   0,   5,   0,    0)] ; 4 minor arp
instruments ..= [($02, $a4, w_arp,   a_maj,  $70, $10,  $04, $0c, 0,   0,   0,   5,   0,    0)] ; 5 major arp
instruments ..= [($08, $a8, w_lead,  a_none, $70, $10,  $04, $0c, 8,   3,   3,   0,   0,    0)] ; 6 lead (melody)
instruments ..= [($00, $c8, w_arp,   a_maj7, $70, $08,  $04, $0c, 0,   0,   0,   0,   0,    0)] ; 7 major7 pad
instruments ..= [($00, $c8, w_arp,   a_m7,   $70, $08,  $04, $0c, 0,   0,   0,   0,   0,    0)] ; 8 minor7 pad
instruments ..= [($02, $a4, w_arp,   a_sus4, $70, $10,  $04, $0c, 0,   0,   0,   5,   0,    0)] ; 9 suspended arp
BASS = I(0)
KICK = I(1)
SNARE = I(2)
HAT = I(3)
ARPMIN = I(4)
ARPMAJ = I(5)
LEAD = I(6)
PADM7 = I(7)
PADm7 = I(8)
ARPS4 = I(9)

        .include "player.s"

; order lists -----------------------------------------------------------
; intro 2, A (8), A with the voices changed (8: the chords
; on voice 3, the lead on voice 2), B (8), break (4), A (8), B (8), the
; second half of A again (4), the second A and B ending another way; then
; the whole tune again
bassA   = [TR(0), p_bass, TR(-3), p_bass, TR(5), p_bass, TR(7), p_bass]
bassA2  = [TR(0), p_bass, TR(4), p_bass, TR(5), p_bass, TR(7), p_bassfill]
bassB   = [TR(-3), p_bass, TR(5), p_bass, TR(0), p_bass, TR(7), p_bass]
bassB2  = [TR(2), p_bass, TR(5), p_bass, TR(7), p_bass, TR(7), p_bassfill]
chordA  = [TR(0), p_M, TR(-3), p_m, TR(5), p_M, TR(7), p_M]
chordA2 = [TR(0), p_M, TR(4), p_m, TR(5), p_M, TR(7), p_M]
chordB  = [TR(-3), p_m, TR(5), p_M, TR(0), p_M, TR(7), p_M]
chordB2 = [TR(2), p_m, TR(5), p_M, TR(7), p_M, TR(7), p_susM]
order1  .word TR(0), p_bass, TR(7), p_bassfill
main1   .word bassA, bassA2, bassA, bassA2, bassB, bassB2
        .word TR(0), p_bbreak, TR(-3), p_bbreak, TR(5), p_bbreak, TR(7), p_bbreak
        .word bassA, bassA2, bassB, bassB2, bassA2
        .word JUMP(0)

order2  .word TR(0), p_M, TR(7), p_M
main2   .word chordA, chordA2
        .word TR(0), p_A1, p_A2, p_A3, p_A4
        .word chordB, chordB2
        .word TR(0), p_pM, TR(-3), p_pm, TR(5), p_pM, TR(7), p_pM
        .word chordA, chordA2, chordB, chordB2, chordA2
        .word JUMP(0)

order3  .word p_silent
main3   .word TR(0), p_A1, p_A2, p_A3, p_A4
        .word chordA, chordA2
        .word TR(0), p_lead, p_B1, p_B2, p_B3, p_B4
        .word p_brk, p_brk2
        .word p_A1, p_A2, p_A3y, p_A4y
        .word p_B1, p_B2, p_B3y, p_B4y
        .word p_A3, p_A4
        .word JUMP(0)

; patterns: 16 rows a bar ------------------------------------------------
p_lead  .byte LEAD, END
p_silent .byte FILT, f_soft-filtab, D(8), REST, D(24), OFF, END
p_bass  .byte KICK, D(2), C4, BASS, F1, SNARE, D(1), C4, BASS, D(2), F2, HAT, D(1), C4
        .byte KICK, C4, BASS, D(2), F2, D(1), F1, SNARE, C4, HAT, C4, BASS, F2, C2, END
p_bassfill .byte KICK, D(2), C4, BASS, F1, SNARE, D(1), C4, BASS, D(2), F2, HAT, D(1), C4
        .byte KICK, C4, SNARE, C4, REST, SNARE, C4, KICK, C4, REST, SNARE, C4, C4, END
p_bbreak .byte BASS, D(3), F1, F1, D(2), F2, D(3), F1, F1, D(2), C2, END

; chords on F
p_M     .byte ARPMAJ, D(2), F3, F3, D(1), F3, D(3), F3, D(2), F3, D(4), F3, D(2), F3, END
p_m     .byte ARPMIN, D(2), F3, F3, D(1), F3, D(3), F3, D(2), F3, D(4), F3, D(2), F3, END
; the last bar of B: suspended, then resolved
p_susM  .byte ARPS4, D(2), F3, F3, D(1), F3, D(3), F3, ARPMAJ, D(2), F3, D(4), F3, D(2), F3, END
p_pM    .byte PADM7, D(16), F3, END
p_pm    .byte PADm7, D(16), F3, END

; lead, two bars a pattern
p_A1    .byte LEAD, D(2), C5, F5, D(4), A5, D(2), G5, F5, D(4), D5
        .byte D(2), D5, F5, A5, D6, D(4), C6, A5, END
p_A2    .byte D(4), As5, D(2), A5, G5, D(4), F5, D5
        .byte D(2), E5, F5, D(4), G5, D(8), C5, END
p_A3    .byte D(2), C5, F5, D(4), A5, D(2), G5, F5, D(4), C6
        .byte D(2), E5, A5, D(4), C6, D(2), B5, A5, D(4), E5, END
p_A4    .byte D(2), D5, F5, D(4), As5, D(2), A5, G5, F5, D5
        .byte D(4), E5, G5, D(6), F5, D(2), SLIDE, 24, A5, END
p_B1    .byte D(2), A5, C6, D(4), D6, D(2), C6, A5, D(4), F5
        .byte D(2), D5, F5, D(4), As5, D(2), D6, C6, D(4), As5, END
p_B2    .byte D(4), A5, D(2), G5, F5, D(6), A5, D(2), C6
        .byte D(4), E6, D(2), D6, C6, D(8), G5, END
p_B3    .byte D(2), G5, As5, D(4), D6, D(2), F6, D6, D(4), As5
        .byte D(2), C6, As5, D(4), A5, D(2), G5, F5, D(4), D5, END
p_B4    .byte D(2), E5, F5, D(4), G5, D(2), C6, As5, D(4), G5
        .byte D(14), G5, D(2), SLIDE, 16, C5, END
; the last time round A and B end another way
p_A3y   .byte D(2), C5, F5, D(4), A5, D(2), C6, A5, D(4), F6
        .byte D(2), E6, C6, D(4), A5, D(2), G5, E5, D(4), C5, END
p_A4y   .byte D(2), D5, F5, D(4), As5, D(2), D6, C6, As5, A5
        .byte D(4), G5, E5, D(6), F5, D(2), SLIDE, 24, C6, END
p_B3y   .byte D(2), G5, As5, D(4), D6, D(2), C6, As5, D(4), G5
        .byte D(2), A5, C6, D(4), F6, D(2), G6, F6, D(4), C6, END
p_B4y   .byte D(2), As5, A5, D(4), G5, D(2), E5, C5, D(4), E5
        .byte D(14), F5, D(2), SLIDE, 16, C5, END
p_brk   .byte D(2), C5, F5, D(4), A5, D(8), REST
        .byte D(2), D5, F5, A5, D6, D(8), REST, END
p_brk2  .byte D(4), As5, D(2), A5, G5, D(8), REST
        .byte D(4), E5, G5, D(8), C6, END

; wave programs -----------------------------------------------------------
wavetab .byte $08,0, HOLD,0
w_bass  .byte $21,12, $41,0, HOLD, 0
w_arp   .byte $41,0, HOLD, 0
w_lead  .byte $21,0, $41,0, $41,0, $41,12, $41,0, HOLD, 0
        .include "drums.s"

; arpeggios ---------------------------------------------------------------
arptab  .byte 0, $80
a_none  = arptab
a_min   .byte 0, 3, 7, 12, $80|(a_min-arptab)
a_maj   .byte 0, 4, 7, 12, $80|(a_maj-arptab)
a_maj7  .byte 0, 0, 4, 4, 7, 7, 11, 11, $80|(a_maj7-arptab)
a_m7    .byte 0, 0, 3, 3, 7, 7, 10, 10, $80|(a_m7-arptab)
a_sus4  .byte 0, 5, 7, 12, $80|(a_sus4-arptab)

; filter programs ---------------------------------------------------------
filtab  .byte 0, 0, 0
; low-pass high up on the two upper voices
f_soft  .byte $90, $16, $48
        .byte 0, 0, 0

; notes ------------------------------------------------------------------
        .enc "ascii"
tune_notes
        .text "COPPER SKYLINE - F MAJOR WITH A SWING (ROWS OF 8 AND 5 FRAMES).", 13
        .text "OCTAVE BASS, BRIGHT FOUR-STEP ARPEGGIOS, MAJOR SEVENTH PADS IN THE", 13
        .text "BREAK AND A PULSE LEAD WHOSE WIDTH NEVER STOPS MOVING.", 13
        .text 13
        .include "notes.s"
