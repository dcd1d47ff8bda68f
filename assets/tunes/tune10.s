; Tune 10: "Hall of the Chip King" by Brakkus, on Edvard Grieg's "In the
; Hall of the Mountain King". B minor; four rounds of the theme, each
; faster and fuller than the one before; the last keeps going.
; Voice 1 pizzicato bass (and drums from the third round), voice 2 chord
; stabs through a sweeping low-pass, voice 3 the theme.
LOAD    = $1000
VOLUME  = 13
SPEED1  = 7
SPEED2  = 7

; instruments ------------------------------------------------------------
;                AD   SR   wave     arp     pw   sweep lo   hi   vdel vdep vspd gate filt  flags
instruments := []
instruments ..= [($06, $00, w_pizz,  a_none, $80, $08,  $05, $0b, 0,   0,   0,   0,   0,    0)] ; 0 pizzicato bass
instruments ..= [($08, $00, w_kick,  a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 1 kick (drum)
instruments ..= [($06, $00, w_snare, a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 2 snare (drum)
instruments ..= [($04, $40, w_stab,  a_min,  $78, $00,  $02, $0c, 0,   0,   0,   5,   0,    0)] ; 3 minor stab
instruments ..= [($04, $40, w_stab,  a_maj,  $78, $00,  $02, $0c, 0,   0,   0,   5,   0,    0)] ; 4 major stab
instruments ..= [($26, $88, w_bsn,   a_none, $60, $04,  $04, $0a, 0,   0,   0,   0,   0,    0)] ; 5 bassoon (melody)
instruments ..= [($08, $58, w_lead,  a_none, $78, $08,  $04, $0c, 8,   3,   3,   0,   0,    0)] ; 6 pulse lead (melody)
instruments ..= [($09, $f9, w_saw,   a_none, $00, $00,  $03, $0c, 6,   3,   2,   0,   0,    0)] ; 7 saw lead (melody)
instruments ..= [($02, $00, w_hat,   a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 8 hat (drum)
instruments ..= [($08, $c9, w_lead4, a_none, $78, $10,  $04, $0c, 8,   3,   3,   0,   0,    0)] ; 9 full lead (melody)
instruments ..= [($05, $00, w_pizz,  a_none, $80, $08,  $05, $0b, 0,   0,   0,   0,   0,    0)] ; 10 soft pizzicato bass
PIZZ = I(0)
KICK = I(1)
SNARE = I(2)
STABm = I(3)
STABM = I(4)
BASSOON = I(5)
LEAD = I(6)
SAW = I(7)
HAT = I(8)
LEAD4 = I(9)
PIZZS = I(10)

        .include "player.s"

; order lists -----------------------------------------------------------
; four rounds of 16 bars: theme, theme, answer, theme; the tempo rises
; from 7 frames a row to 4, and the last, fastest round loops
order1  .word p_t7, p_pizzs, p_bth, p_bth, p_bans, p_bth
        .word p_t6, p_pizz, p_bth, p_bth, p_bans, p_bth
        .word p_t5, p_dth, p_dth, p_dans, p_dth
loop1   .word p_t4, p_dth2, p_dth, p_dans2, p_dthend
        .word JUMP(loop1-order1)

order2  .word p_fstart, REP(3), p_sil4
        .word p_cth, p_cth, p_cans, p_cth
        .word p_cth, p_cth, p_cans, p_cth
loop2   .word p_fsweep, p_cth, p_cth, p_cans, p_cth
        .word JUMP(loop2-order2)

order3  .word p_bassoon, TR(-12), p_th, p_th, p_ans, p_th
        .word p_lead, TR(0), p_th, p_th, p_ans, p_th
        .word p_saw, TR(0), p_th, p_th, p_ans, p_th
loop3   .word p_lead4, TR(0), p_th, p_th, p_ans, p_thend
        .word JUMP(loop3-order3)

; patterns: 16 rows a bar ------------------------------------------------
p_sil4  .byte D(8), REST, D(56), OFF, END
p_t7    .byte TEMPO, 7, 7, END
p_t6    .byte TEMPO, 6, 6, END
p_t5    .byte TEMPO, 5, 5, END
p_t4    .byte TEMPO, 4, 4, END
p_bassoon .byte BASSOON, END
p_lead  .byte LEAD, END
p_saw   .byte SAW, END
p_lead4 .byte LEAD4, END
p_pizz  .byte PIZZ, END
p_pizzs .byte PIZZS, END
p_fstart .byte FILT, f_stab-filtab, END
p_fsweep .byte FILT, f_sweep-filtab, END

; the theme and its answer, four bars each
p_th    .byte D(2), B4, Cs5, D5, E5, Fs5, D5, D(4), Fs5
        .byte D(2), F5, Cs5, D(4), F5, D(2), E5, C5, D(4), E5
        .byte D(2), B4, Cs5, D5, E5, Fs5, D5, Fs5, B5
        .byte A5, Fs5, D5, Fs5, D(8), A5, END
p_ans   .byte D(2), Fs5, Gs5, As5, B5, Cs6, As5, D(4), Cs6
        .byte D(2), D6, As5, D(4), D6, D(2), Cs6, As5, D(4), Cs6
        .byte D(2), Fs5, Gs5, As5, B5, Cs6, As5, D(4), Cs6
        .byte D(2), D6, As5, D(4), D6, D(8), Cs6, END
p_thend .byte D(2), B4, Cs5, D5, E5, Fs5, D5, D(4), Fs5
        .byte D(2), F5, Cs5, D(4), F5, D(2), E5, C5, D(4), E5
        .byte D(2), B4, Cs5, D5, E5, Fs5, D5, Fs5, B5
        .byte D(4), Fs5, B5, D(8), B4, END

; bass: on the beat, root and fifth
p_bth   .byte D(4), B1, Fs2, B1, Fs2, Fs1, Cs2, Fs1, Cs2
        .byte B1, Fs2, B1, Fs2, D2, Fs2, B1, Fs1, END
p_bans  .byte D(4), Fs1, Cs2, Fs1, Cs2, Fs1, Cs2, Fs1, Cs2
        .byte Fs1, Cs2, Fs1, Cs2, Fs1, As1, Cs2, Fs1, END
; with drums: kick, bass, snare, bass on each beat pair
drumbar .macro root, fifth
        .byte KICK, D(2), C4, PIZZ, \root, SNARE, C4, PIZZ, \fifth, KICK, C4, PIZZ, \root, SNARE, C4, HAT, C4
        .endm
p_dth   #drumbar B1, Fs2
        #drumbar Fs1, Cs2
        #drumbar B1, Fs2
        #drumbar D2, Fs2
        .byte END
p_dans  #drumbar Fs1, Cs2
        #drumbar Fs1, Cs2
        #drumbar Fs1, Cs2
        #drumbar Fs1, As1
        .byte END
; the last round: the bass jumps octaves between the drums
drumbar2 .macro root, fifth
        .byte KICK, D(2), C4, PIZZ, \root+12, SNARE, C4, PIZZ, \root, KICK, C4, PIZZ, \fifth, SNARE, C4, PIZZ, \root+12
        .endm
p_dth2  #drumbar2 B1, Fs2
        #drumbar2 Fs1, Cs2
        #drumbar2 B1, Fs2
        #drumbar2 D2, Fs2
        .byte END
p_dans2 #drumbar2 Fs1, Cs2
        #drumbar2 Fs1, Cs2
        #drumbar2 Fs1, Cs2
        #drumbar2 Fs1, As1
        .byte END
p_dthend #drumbar B1, Fs2
        #drumbar Fs1, Cs2
        #drumbar B1, Fs2
        .byte KICK, D(2), C4, SNARE, D(1), C4, C4, KICK, D(2), C4, SNARE, D(1), C4, C4
        .byte C4, C4, C4, C4, KICK, D(4), C4, END

; stabs on the off-beats
p_cth   .byte STABm, D(2), REST, B3, REST, B3, REST, B3, REST, B3
        .byte STABM, REST, Fs3, REST, Fs3, REST, Fs3, REST, Fs3
        .byte STABm, REST, B3, REST, B3, REST, B3, REST, B3
        .byte REST, B3, REST, B3, REST, B3, REST, B3, END
p_cans  .byte STABM, D(2), REST, Fs3, REST, Fs3, REST, Fs3, REST, Fs3
        .byte REST, Fs3, REST, Fs3, REST, Fs3, REST, Fs3
        .byte REST, Fs3, REST, Fs3, REST, Fs3, REST, Fs3
        .byte REST, Fs3, REST, Fs3, REST, Fs3, REST, Fs3, END

; wave programs -----------------------------------------------------------
wavetab .byte $08,0, HOLD,0
w_pizz  .byte $21,12, $41,0, $41,0, $11,0, HOLD, 0
w_stab  .byte $21,12, $41,0, HOLD, 0
w_bsn   .byte $41,0, HOLD, 0
w_lead  .byte $21,0, $41,0, HOLD, 0
w_lead4 .byte $21,12, $21,0, $41,0, HOLD, 0
w_saw   .byte $21,0, HOLD, 0
        .include "drums.s"

; arpeggios ---------------------------------------------------------------
arptab  .byte 0, $80
a_none  = arptab
a_min   .byte 0, 3, 7, 12, $80|(a_min-arptab)
a_maj   .byte 0, 4, 7, 12, $80|(a_maj-arptab)

; filter programs ---------------------------------------------------------
filtab  .byte 0, 0, 0
f_stab  .byte $90, $a2, $28
        .byte 0, 0, 0
; the last round: the stabs' low-pass opens wide and closes, over and over
f_sweep .byte $90, $d2, $18
f_sweepw .byte 64, $01, $00
        .byte 64, $ff, $00
        .byte 0, f_sweepw-filtab, 0

; notes ------------------------------------------------------------------
        .enc "ascii"
tune_notes
        .text "HALL OF THE CHIP KING - GRIEG'S MOUNTAIN KING IN B MINOR.", 13
        .text "FOUR ROUNDS, EACH FASTER: SEVEN FRAMES A ROW, THEN SIX, FIVE, FOUR.", 13
        .text "THE BASSOON STARTS ALONE; BY THE END THE WHOLE HALL IS DANCING,", 13
        .text "THE STAB CHORDS' FILTER SWINGS WIDE OPEN, AND THE LAST ROUND GOES ON.", 13
        .text 13
        .include "notes.s"
