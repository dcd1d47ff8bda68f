; Tune 11: "Sunrise Overture" by Brakkus. E flat major, 136 bpm (rows of 6 and
; 5 frames), bright and quick.
; Voice 1 a pulse lead, then a sawtooth; voice 2 bass and drums; voice 3
; arpeggios (band-pass sweep in the break).
LOAD    = $1000
VOLUME  = 11
SPEED1  = 6
SPEED2  = 5

; instruments ------------------------------------------------------------
;                AD   SR   wave     arp     pw   sweep lo   hi   vdel vdep vspd gate filt  flags
instruments := []
instruments ..= [($08, $98, w_bass,  a_none, $80, $08,  $05, $0b, 0,   0,   0,   0,   0,    0)] ; 0 bass
instruments ..= [($08, $00, w_kick,  a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 1 kick (drum)
instruments ..= [($06, $00, w_snare, a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 2 snare (drum)
instruments ..= [($02, $00, w_hat,   a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 3 hat (drum)
instruments ..= [($00, $76, w_arp,   a_min,  $70, $10,  $04, $0c, 0,   0,   0,   0,   0,    0)] ; 4 minor arp
instruments ..= [($00, $76, w_arp,   a_maj,  $70, $10,  $04, $0c, 0,   0,   0,   0,   0,    0)] ; 5 major arp
instruments ..= [($08, $a9, w_lead,  a_none, $70, $10,  $04, $0c, 10,  3,   3,   0,   0,    0)] ; 6 lead (melody)
instruments ..= [($0a, $99, w_saw,   a_none, $00, $00,  $03, $0c, 8,   3,   3,   0,   0,    0)] ; 7 saw lead (melody)
instruments ..= [($00, $76, w_arp,   a_dom7, $70, $10,  $04, $0c, 0,   0,   0,   0,   0,    0)] ; 8 seventh arp
BASS = I(0)
KICK = I(1)
SNARE = I(2)
HAT = I(3)
ARPm = I(4)
ARPM = I(5)
LEAD = I(6)
SAW = I(7)
ARP7 = I(8)

        .include "player.s"

; order lists -----------------------------------------------------------
; intro 4, A 8, A 8 (sawtooth), B 8, break 4, A 8, B 8,
; B 8 (sawtooth), a four-bar tag, then the whole tune again; every eight
; bars close on the tonic
bA      = [TR(0), p_b, TR(7), p_b, TR(9), p_b, TR(5), p_b, TR(0), p_b, TR(7), p_b, TR(0), p_bcad, TR(0), p_bfill]
bB      = [TR(9), p_b, TR(5), p_b, TR(0), p_b, TR(7), p_b, TR(2), p_b, TR(5), p_b, TR(7), p_b, TR(0), p_bfill]
bT      = [TR(0), p_b, TR(5), p_b, TR(7), p_b, TR(0), p_bfill]
order2  .word TR(0), p_bi, TR(7), p_bi, TR(9), p_bi, TR(5), p_bi
main2   .word bA, bA, bB
        .word TR(0), p_bi, TR(7), p_bi, TR(9), p_bi, TR(5), p_bi
        .word bA, bB, bB, bT
        .word JUMP(0)

cA      = [TR(0), p_M, TR(7), p_M, TR(9), p_m, TR(5), p_Mv, TR(0), p_M, TR(7), p_M, TR(0), p_cad, TR(0), p_Mv]
cB      = [TR(9), p_m, TR(5), p_M, TR(0), p_M, TR(7), p_Mv, TR(2), p_m, TR(5), p_M, TR(7), p_7, TR(0), p_Mv]
cT      = [TR(0), p_M, TR(5), p_M, TR(7), p_7, TR(0), p_Mv]
cI      = [TR(0), p_M, TR(7), p_M, TR(9), p_m, TR(5), p_M]
order3  .word p_fon, cI
main3   .word p_fon, cA, cA, cB, p_fbrk, cI, p_fon, cA, cB, cB, cT
        .word JUMP(0)

order1  .word p_sil4
main1   .word p_lead, TR(-12), p_A1, p_A2, p_A3, p_A4
        .word p_saw, p_A1, p_A2, p_A3, p_A4
        .word p_lead, p_B1, p_B2, p_B3, p_B4
        .word p_sil4
        .word p_lead, p_A1, p_A2, p_A3y, p_A4y
        .word p_B1, p_B2, p_B3, p_B4
        .word p_saw, p_B1y, p_B2, p_B3y, p_B4y
        .word p_sil4
        .word JUMP(0)

; patterns: 16 rows a bar ------------------------------------------------
p_sil4  .byte D(8), REST, D(56), OFF, END
p_lead  .byte LEAD, END
p_saw   .byte SAW, END
p_fon   .byte FILT, f_arp-filtab, END
p_fbrk  .byte FILT, f_brk-filtab, END
p_bi    .byte BASS, D(6), Ds1, HAT, D(2), C4, BASS, D(6), Ds2, HAT, D(2), C4, END
p_b     .byte KICK, D(2), C4, BASS, D(1), Ds1, HAT, C4, BASS, D(2), Ds2, SNARE, C4, BASS, D(1), Ds1, KICK, C4
        .byte BASS, D(2), As1, SNARE, D(1), C4, HAT, C4, BASS, Ds2, Ds1, END
; the cadence bar: A flat, then B flat
p_bcad  .byte KICK, D(2), C4, BASS, D(1), Gs1, HAT, C4, BASS, D(2), Gs2, SNARE, C4, BASS, D(1), As1, KICK, C4
        .byte BASS, D(2), As2, SNARE, D(1), C4, HAT, C4, BASS, F2, As1, END
p_bfill .byte KICK, D(2), C4, BASS, D(1), Ds1, HAT, C4, BASS, D(2), Ds2, SNARE, C4
        .byte SNARE, D(1), C4, REST, SNARE, C4, C4, KICK, D(2), C4, SNARE, D(1), C4, KICK, C4, END
; chords on E flat
p_M     .byte ARPM, D(4), Ds3, Ds3, Ds3, Ds3, END
p_m     .byte ARPm, D(4), Ds3, Ds3, Ds3, Ds3, END
p_7     .byte ARP7, D(4), Ds3, Ds3, Ds3, Ds3, END
; the turn at the end of a phrase: a longer cell
p_Mv    .byte ARPM, D(3), Ds3, Ds3, D(2), Ds3, D(8), Ds3, END
; A flat, then B flat seventh, in threes
p_cad   .byte ARPM, D(3), Gs3, Gs3, D(2), Gs3, ARP7, D(3), As3, As3, D(2), As3, END

; lead, two bars a pattern
p_A1    .byte D(2), Ds5, G5, As5, Ds6, D(4), G6, D(2), F6, Ds6
        .byte D(4), D6, As5, D(2), C6, D6, D(4), F6, END
p_A2    .byte D(4), Ds6, D(2), F6, Ds6, D(4), C6, D(2), As5, C6
        .byte D(4), Gs5, C6, Ds6, D(2), F6, G6, END
p_A3    .byte D(2), G6, F6, Ds6, D6, D(4), Ds6, As5
        .byte D(2), As5, C6, D6, Ds6, D(8), F6, END
p_A4    .byte D(4), C6, D(2), Ds6, F6, D(4), D6, D(2), As5, D6
        .byte D(12), Ds6, D(4), REST, END
p_B1    .byte D(6), G5, D(2), C6, D(4), Ds6, D6
        .byte D(4), C6, D(2), Gs5, C6, D(8), Ds6, END
p_B2    .byte D(2), G5, As5, Ds6, G6, D(4), F6, Ds6
        .byte D(6), D6, D(2), C6, D(8), As5, END
p_B3    .byte D(4), F5, D(2), C6, Gs5, D(4), F6, Ds6
        .byte D(6), C6, D(2), As5, D(8), Gs5, END
p_B4    .byte D(2), As5, D6, F6, As6, D(4), Gs6, F6
        .byte D(12), G6, D(4), REST, END
; the last A and B end another way
p_A3y   .byte D(2), G6, As6, G6, Ds6, D(4), F6, D6
        .byte D(2), Ds6, D6, C6, As5, D(8), G5, END
p_A4y   .byte D(4), Gs5, D(2), C6, Ds6, D(4), F6, D(2), D6, As5
        .byte D(12), Ds6, D(4), REST, END
p_B1y   .byte D(6), G5, D(2), C6, D(4), Ds6, F6
        .byte D(4), G6, D(2), F6, D6, D(8), C6, END
p_B3y   .byte D(4), Gs6, D(2), F6, Ds6, D(4), C6, Gs5
        .byte D(6), As5, D(2), C6, D(8), F6, END
p_B4y   .byte D(2), F6, D6, As5, D6, D(4), F6, As6
        .byte D(12), G6, D(4), REST, END

; wave programs -----------------------------------------------------------
wavetab .byte $08,0, HOLD,0
w_bass  .byte $21,12, $41,0, HOLD, 0
w_arp   .byte $41,0, HOLD, 0
w_lead  .byte $21,0, $41,12, $41,0, HOLD, 0
w_saw   .byte $21,0, HOLD, 0
        .include "drums.s"

; arpeggios ---------------------------------------------------------------
arptab  .byte 0, $80
a_none  = arptab
a_min   .byte 0, 3, 7, 12, 7, 3, $80|(a_min-arptab)
a_maj   .byte 0, 4, 7, 12, 7, 4, $80|(a_maj-arptab)
a_dom7  .byte 0, 4, 7, 10, 7, 4, $80|(a_dom7-arptab)

; filter programs ---------------------------------------------------------
filtab  .byte 0, 0, 0
f_arp   .byte $90, $84, $48
        .byte 0, 0, 0
; the break: a slow band-pass sunrise over all four bars
f_brk   .byte $a0, $e4, $06
        .byte 117, $00, $40
        .byte 117, $00, $40
        .byte 117, $00, $40
        .byte 0, 0, 0

; notes ------------------------------------------------------------------
        .enc "ascii"
tune_notes
        .text "SUNRISE OVERTURE - E FLAT MAJOR, FOR THE FIRST SCREEN YOU SEE.", 13
        .text "A PULSE LEAD, THEN A SAWTOOTH, ARPEGGIOS ON EVERY", 13
        .text "BEAT AND A BAND-PASS SUNRISE IN THE BREAK.", 13
        .text 13
        .include "notes.s"
