; Tune 12: "Ode to the Demoscene" by Brakkus, on the "Ode to Joy" theme of
; Ludwig van Beethoven's ninth symphony. D major, three rounds: a music
; box, a full band with arpeggios, and a last round a semitone up (E flat)
; on a sawtooth. Voice 1 bass and drums; voice 3 the theme, voice 2 the
; chords through a low-pass that sweeps, except in the band round, where
; the two change places.
LOAD    = $1000
VOLUME  = 12
SPEED1  = 6
SPEED2  = 6

; instruments ------------------------------------------------------------
;                AD   SR   wave     arp     pw   sweep lo   hi   vdel vdep vspd gate filt  flags
instruments := []
instruments ..= [($09, $89, w_bass,  a_none, $80, $08,  $05, $0b, 0,   0,   0,   0,   0,    0)] ; 0 bass
instruments ..= [($08, $00, w_kick,  a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 1 kick (drum)
instruments ..= [($06, $00, w_snare, a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 2 snare (drum)
instruments ..= [($02, $00, w_hat,   a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 3 hat (drum)
instruments ..= [($00, $76, w_arp,   a_maj,  $70, $08,  $04, $0c, 0,   0,   0,   0,   0,    0)] ; 4 major arp
instruments ..= [($00, $76, w_arp,   a_m,    $70, $08,  $04, $0c, 0,   0,   0,   0,   0,    0)] ; 5 minor arp
instruments ..= [($05, $00, w_box,   a_none, $00, $00,  $02, $0c, 0,   0,   0,   0,   0,    0)] ; 6 music box (melody)
instruments ..= [($09, $a9, w_lead,  a_none, $78, $08,  $04, $0c, 12,  3,   3,   0,   0,    0)] ; 7 pulse lead (melody)
instruments ..= [($0a, $a9, w_saw,   a_none, $00, $00,  $03, $0c, 10,  3,   3,   0,   0,    0)] ; 8 saw lead (melody)
instruments ..= [($00, $76, w_arp,   a_m7,   $70, $08,  $04, $0c, 0,   0,   0,   0,   0,    0)] ; 9 minor seventh arp
instruments ..= [($00, $76, w_arp,   a_dom7, $70, $08,  $04, $0c, 0,   0,   0,   0,   0,    0)] ; 10 seventh arp
BASS = I(0)
KICK = I(1)
SNARE = I(2)
HAT = I(3)
ARPM = I(4)
ARPm = I(5)
BOX = I(6)
LEAD = I(7)
SAW = I(8)
ARPm7 = I(9)
ARP7 = I(10)

        .include "player.s"

; order lists -----------------------------------------------------------
; intro 4, three rounds of the 16-bar theme, and 4 bars
; to turn back; then the whole tune again
prog    = [TR(0), p_b, TR(-5), p_b, TR(0), p_b, TR(-5), p_b]
prog2   = [TR(0), p_b, TR(-5), p_b, TR(0), p_b, TR(0), p_bfill]
prog3   = [TR(-5), p_b, TR(0), p_b, TR(-5), p_b, TR(0), p_b27]
bround  = prog .. prog2 .. prog3 .. prog2
order1  .word TR(0), p_bi, TR(-5), p_bi, TR(0), p_bi, TR(-5), p_bi
main1   .word TR(0), p_bbox, TR(-5), p_bbox, TR(0), p_bbox, TR(-5), p_bbox
        .word TR(0), p_bbox, TR(-5), p_bbox, TR(0), p_bbox, TR(0), p_bbox
        .word TR(-5), p_bbox, TR(0), p_bbox, TR(-5), p_bbox, TR(0), p_bbox
        .word TR(0), p_bbox, TR(-5), p_bbox, TR(0), p_bbox, TR(0), p_bbox
        .word bround
        .word TR(1), p_b, TR(-4), p_b, TR(1), p_b, TR(-4), p_b
        .word TR(1), p_b, TR(-4), p_b, TR(1), p_b, TR(1), p_bfill
        .word TR(-4), p_b, TR(1), p_b, TR(-4), p_b, TR(1), p_b27
        .word TR(1), p_b, TR(-4), p_b, TR(1), p_b, TR(1), p_bfill
        .word TR(1), p_b, TR(-4), p_b, TR(0), p_b, TR(-5), p_bfill
        .word JUMP(0)

cprog   = [TR(0), p_M, TR(-5), p_M, TR(0), p_M, TR(-5), p_M]
cprog2  = [TR(0), p_M, TR(-5), p_M, TR(0), p_M, TR(0), p_M]
cprog3  = [TR(-5), p_M, TR(0), p_M, TR(-5), p_M, TR(0), p_27]
order2  .word REP(3), p_sil
main2   .word REP(15), p_sil
        .word p_lead, TR(0), p_ode1, p_ode2, p_ode3, p_ode2
        .word p_fsw
        .word TR(1), p_M, TR(-4), p_M, TR(1), p_M, TR(-4), p_M
        .word TR(1), p_M, TR(-4), p_M, TR(1), p_M, TR(1), p_M
        .word TR(-4), p_M, TR(1), p_M, TR(-4), p_M, TR(1), p_27
        .word TR(1), p_M, TR(-4), p_M, TR(1), p_M, TR(1), p_M
        .word TR(1), p_M, TR(-4), p_M, TR(0), p_M, TR(-5), p_M
        .word JUMP(0)

order3  .word REP(3), p_sil
main3   .word p_box, TR(0), p_ode1, p_ode2, p_ode3, p_ode2
        .word p_fon, cprog, cprog2, cprog3, cprog2
        .word p_saw, TR(1), p_ode1, p_ode2, p_ode3, p_ode2
        .word TR(0), REP(3), p_sil
        .word JUMP(0)

; patterns: 16 rows a bar ------------------------------------------------
p_sil   .byte D(4), REST, D(12), OFF, END
p_box   .byte BOX, END
p_lead  .byte LEAD, END
p_saw   .byte SAW, END
p_fon   .byte FILT, f_on-filtab, END
p_fsw   .byte FILT, f_sweep-filtab, END
p_bi    .byte BASS, D(8), D2, D(4), A1, D2, END
p_bbox  .byte BASS, D(8), D2, D(4), A1, Fs2, END
p_b     .byte KICK, D(2), C4, BASS, D2, HAT, C4, BASS, A2, SNARE, C4, BASS, D2, HAT, C4, BASS, A1, END
p_b27   .byte KICK, D(2), C4, BASS, E2, HAT, C4, BASS, B1, SNARE, C4, BASS, A1, HAT, C4, BASS, Cs2, END
p_bfill .byte KICK, D(2), C4, BASS, D2, HAT, C4, BASS, A2, SNARE, D(1), C4, C4, KICK, C4, SNARE, C4, C4, C4, KICK, C4, SNARE, C4, END
; chords on D
p_M     .byte ARPM, D(4), D3, D3, D(2), D3, D3, D(4), D3, END
; the turn before the last phrase: Em7, then A7
p_27    .byte ARPm7, D(4), E3, E3, ARP7, D(2), A2, A2, D(4), A2, END

; the theme, four bars a pattern
p_ode1  .byte D(4), Fs5, Fs5, G5, A5, A5, G5, Fs5, E5
        .byte D5, D5, E5, Fs5, D(6), Fs5, D(2), E5, D(8), E5, END
p_ode2  .byte D(4), Fs5, Fs5, G5, A5, A5, G5, Fs5, E5
        .byte D5, D5, E5, Fs5, D(6), E5, D(2), D5, D(8), D5, END
p_ode3  .byte D(4), E5, E5, Fs5, D5, E5, D(2), Fs5, G5, D(4), Fs5, D5
        .byte E5, D(2), Fs5, G5, D(4), Fs5, E5, D5, E5, D(8), A4, END

; wave programs -----------------------------------------------------------
wavetab .byte $08,0, HOLD,0
w_bass  .byte $21,12, $41,0, HOLD, 0
w_arp   .byte $41,0, HOLD, 0
; music box: a ring-modulated strike, then a plain triangle an octave up
w_box   .byte $15,12, $15,12, $11,12, HOLD, 0
w_lead  .byte $21,0, $41,0, HOLD, 0
w_saw   .byte $21,0, HOLD, 0
        .include "drums.s"

; arpeggios ---------------------------------------------------------------
arptab  .byte 0, $80
a_none  = arptab
a_maj   .byte 0, 4, 7, 12, 16, 12, 7, 4, $80|(a_maj-arptab)
a_m     .byte 0, 3, 7, 12, 15, 12, 7, 3, $80|(a_m-arptab)
a_m7    .byte 0, 3, 7, 10, 12, 10, 7, 3, $80|(a_m7-arptab)
a_dom7  .byte 0, 4, 7, 10, 12, 10, 7, 4, $80|(a_dom7-arptab)

; filter programs ---------------------------------------------------------
filtab  .byte 0, 0, 0
f_on    .byte $90, $94, $40
        .byte 0, 0, 0
f_sweep .byte $90, $c2, $10
f_sweepw .byte 127, $00, $60
        .byte 23, $00, $60
        .byte 30, $fe, $20
        .byte 0, f_sweepw-filtab, 0

; notes ------------------------------------------------------------------
        .enc "ascii"
tune_notes
        .text "ODE TO THE DEMOSCENE - BEETHOVEN'S ODE TO JOY, D MAJOR.", 13
        .text "A RING-MODULATED MUSIC BOX, THEN THE FULL BAND, THEN A LAST ROUND A", 13
        .text "SEMITONE UP ON A SAWTOOTH. JOY, THREE VOICES.", 13
        .text 13
        .include "notes.s"
