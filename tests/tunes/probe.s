; A small tune that exercises the replay routine's features one at a time,
; for the routine's tests. Four frames a row.
LOAD    = $1000
VOLUME  = 15
SPEED1  = 4
SPEED2  = 4

;                AD   SR   wave     arp     pw   sweep lo   hi   vdel vdep vspd gate filt        flags
instruments := []
instruments ..= [($09, $a9, w_pluck, a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,           0)] ; 0 pluck
instruments ..= [($00, $f0, w_arp,   a_maj,  $10, $40,  $00, $03, 0,   0,   0,   5,   f_sw-filtab, 0)] ; 1 arp
instruments ..= [($00, $f0, w_arp,   a_none, $80, $00,  $01, $0f, 3,   2,   2,   0,   0,           0)] ; 2 vibrato
        .include "player.s"

order1  .word p_one, TR(12), REP(1), p_two, TR(0)
loop1   .word p_off
        .word JUMP(loop1-order1)
order2  .word p_arp
loop2   .word p_off
        .word JUMP(loop2-order2)
order3  .word p_vib, p_tempo
loop3   .word p_off
        .word JUMP(loop3-order3)

; frames 0-7 C4, 8-11 E4 tied, 12-27 sliding to G4, 28-31 rest
p_one   .byte I(0), D(2), C4, LEG, D(1), E4, SLIDE, 63, D(4), G4, D(1), REST, END
; frames 32-35 and 36-39: C5 (C4 transposed by an octave), twice
p_two   .byte I(0), D(1), C4, END
p_off   .byte D(64), OFF, END
p_arp   .byte I(1), D(16), C3, END
; vibrato on A4 for 64 frames, then six frames a row
p_vib   .byte I(2), D(16), A4, END
p_tempo .byte TEMPO, 6, 6, D(1), C5, C5, END

wavetab .byte $08,0, HOLD,0
w_pluck .byte $81,$80|C7, $41,0, HOLD,0
w_arp   .byte $41,0, HOLD,0
arptab  .byte 0, $80
a_none  = arptab
a_maj   .byte 0, 4, 7, $80|(a_maj-arptab)
filtab  .byte 0, 0, 0
f_sw    .byte $90, $42, $10
        .byte 3, $01, $20
        .byte 0, 0, 0
