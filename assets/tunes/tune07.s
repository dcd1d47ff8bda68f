; Tune 7: "Ring of Saturn" by Brakkus. C sharp minor, slow and spacious.
; Voice 1 bass with toms, voice 2 a slow pad (root and fifth) through a
; low-pass that sweeps, voice 3 bells: triangle ring-modulated by the pad.
; This tune's init entry sits at $2124, a stub that jumps to the routine's
; own init.
LOAD    = $1000
VOLUME  = 13
SPEED1  = 7
SPEED2  = 7

; instruments ------------------------------------------------------------
;                AD   SR   wave     arp     pw   sweep lo   hi   vdel vdep vspd gate filt  flags
instruments := []
instruments ..= [($0a, $89, w_bass,  a_none, $80, $08,  $05, $0b, 0,   0,   0,   0,   0,    0)] ; 0 bass
instruments ..= [($09, $00, w_tom,   a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 1 tom (drum)
instruments ..= [($02, $00, w_hat,   a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 2 hat (drum)
instruments ..= [($8a, $5a, w_pad,   a_none, $60, $08,  $04, $0c, 0,   0,   0,   0,   0,    0)] ; 3 pad
instruments ..= [($09, $aa, w_bell,  a_none, $00, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 4 bell (melody)
instruments ..= [($0b, $ca, w_bell2, a_none, $00, $00,  $01, $0f, 24,  4,   5,   0,   0,    0)] ; 5 long bell (melody)
instruments ..= [($08, $00, w_kick,  a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 6 kick (drum)
BASS = I(0)
TOM = I(1)
HAT = I(2)
PAD = I(3)
BELL = I(4)
LBELL = I(5)
KICK = I(6)

        .include "player.s"

; order lists -----------------------------------------------------------
; intro 4, A 8, B 8, A 8, B 8, A 8, a bar's breath; then the whole tune
; again
bA      = [TR(0), p_b, TR(-4), p_b, TR(-7), p_b, TR(-5), p_bfill]
bB      = [TR(3), p_b, TR(-2), p_b, TR(0), p_b, TR(-4), p_b]
bB2     = [TR(3), p_b, TR(-2), p_b, TR(0), p_b, TR(-4), p_bfill]
order1  .word TR(0), p_bint, TR(-4), p_bint, TR(-7), p_bint, TR(-5), p_bint
main1   .word bA, bA, bB, bB2, bA, bA, bB, bB2, bA, bA
        .word TR(0), p_bint
        .word JUMP(0)

pA      = [TR(0), p_pad, TR(-4), p_pad, TR(-7), p_pad, TR(-5), p_pad]
pB      = [TR(3), p_pad, TR(-2), p_pad, TR(0), p_pad, TR(-4), p_padv]
pA2     = [TR(0), p_pad, TR(-4), p_pad, TR(-7), p_pad, TR(-5), p_padv]
order2  .word p_padf, TR(-4), p_pad, TR(-7), p_pad, TR(-5), p_pad
main2   .word TR(0), p_pad, TR(-4), p_pad, TR(-7), p_pad, TR(-5), p_pad
        .word pA2, pB, pB, pA, pA2, pB, pB, pA, pA2
        .word TR(0), p_pad
        .word JUMP(0)

order3  .word p_bintro
main3   .word p_bell, p_A1, p_A2, p_A3, p_A4
        .word p_lbell, p_B1, p_B2, p_B3, p_B4
        .word p_bell, TR(-12), p_A1, p_A2, TR(0), p_A3, p_A4
        .word p_bell, p_B1, p_B2, p_B3y, p_B4y
        .word p_lbell, p_A1, p_A2, p_A3y, p_A4y
        .word p_rest
        .word JUMP(0)

; patterns: 16 rows a bar ------------------------------------------------
p_bell  .byte BELL, END
p_rest  .byte D(16), REST, END
p_lbell .byte LBELL, END
p_bint  .byte BASS, D(16), Cs2, END
p_b     .byte KICK, D(2), C4, BASS, D(6), Cs2, HAT, D(2), C4, BASS, D(4), Cs2, HAT, D(2), C4, END
p_bfill .byte KICK, D(2), C4, BASS, D(6), Cs2, TOM, D(2), Cs4, As3, D(1), Gs3, Fs3, D(2), Ds3, END
; the pad: root, then the fifth
p_padf  .byte FILT, f_pad-filtab
p_pad   .byte PAD, D(8), Cs3, LEG, Gs3, END
; the turn of a phrase: the pad climbs to the octave
p_padv  .byte PAD, D(4), Cs3, LEG, Gs3, D(8), LEG, Cs4, END
; intro bells, a slow descending call
p_bintro .byte BELL, D(4), Gs5, E5, Cs5, Gs4, D(8), A5, Cs5
        .byte D(4), Fs5, Cs5, A4, Fs4, D(16), Gs4, END

; the tune, two bars a pattern
p_A1    .byte D(8), Gs5, D(4), E5, Cs5
        .byte D(6), Cs6, D(2), B5, D(8), A5, END
p_A2    .byte D(8), Fs5, D(4), A5, Cs6
        .byte D(8), C6, Gs5, END
p_A3    .byte D(8), E6, D(4), Ds6, Cs6
        .byte D(6), E6, D(2), Ds6, D(4), E6, Cs6, END
p_A4    .byte D(4), A5, Cs6, Fs6, E6
        .byte D(8), Ds6, C6, END
p_B1    .byte D(4), Gs5, B5, D(8), E6
        .byte D(4), Ds6, Fs6, D(8), B5, END
p_B2    .byte D(4), E6, Gs6, D(8), Cs6
        .byte D(6), Cs6, D(2), B5, D(8), A5, END
p_B3    .byte D(4), B5, E6, D(8), Gs6
        .byte D(8), Fs6, Ds6, END
p_B4    .byte D(6), E6, D(2), Ds6, D(4), Cs6, D(2), Ds6, B5
        .byte D(16), C6, END

; the last B and A end another way
p_B3y   .byte D(4), Gs6, E6, D(8), B5
        .byte D(4), Cs6, Ds6, D(8), Fs6, END
p_B4y   .byte D(4), E6, Ds6, D(2), Cs6, B5, D(4), A5
        .byte D(16), Gs5, END
p_A3y   .byte D(8), E6, D(4), Gs6, Fs6
        .byte D(4), E6, D(2), Ds6, E6, D(8), B5, END
p_A4y   .byte D(4), A5, Cs6, E6, Fs6
        .byte D(8), E6, Cs6, END

; wave programs -----------------------------------------------------------
wavetab .byte $08,0, HOLD,0
w_bass  .byte $11,12, $11,0, HOLD, 0
w_pad   .byte $41,0, HOLD, 0
; bells: triangle ring-modulated by voice 2, struck an octave up
w_bell  .byte $15,12, $15,12, $15,0, HOLD, 0
w_bell2 .byte $15,24, $15,0, HOLD, 0
        .include "drums.s"

; arpeggios ---------------------------------------------------------------
arptab  .byte 0, $80
a_none  = arptab

; filter programs ---------------------------------------------------------
filtab  .byte 0, 0, 0
; the pad: a resonant low-pass that rises over eight seconds and falls back
; over eight more
f_pad   .byte $90, $c2, $08
f_padw  .byte 100, $00, $28
        .byte 100, $00, $28
        .byte 100, $00, $28
        .byte 100, $00, $28
        .byte 100, $ff, $d8
        .byte 100, $ff, $d8
        .byte 100, $ff, $d8
        .byte 100, $ff, $d8
        .byte 0, f_padw-filtab, 0

; notes ------------------------------------------------------------------
        .enc "ascii"
tune_notes
        .text "RING OF SATURN - C SHARP MINOR, SLOW, FOR LOOKING AT THE STARS.", 13
        .text "THE BELLS ARE TRIANGLES RING-MODULATED BY THE PAD, SO EVERY CHORD", 13
        .text "CHANGE RETUNES THEM. THE PAD'S LOW-PASS RISES FOR EIGHT SECONDS.", 13
        .text 13
        .include "notes.s"

; the init entry of this tune
        * = $2124
        jmp init
