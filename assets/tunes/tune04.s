; Tune 4: "Rasterline Rumba" by Brakkus. D minor, latin 3-3-2 feel.
; Voice 1 tumbao bass with kick and rim (in the break the bass on the one
; and the four, the rims on the clave), voice 2 chord stabs through a
; low-pass (a high-pass that comes down and goes up in the break), voice 3
; a marimba, later a pulse lead.
LOAD    = $1000
VOLUME  = 12
SPEED1  = 5
SPEED2  = 5

; instruments ------------------------------------------------------------
;                AD   SR   wave     arp     pw   sweep lo   hi   vdel vdep vspd gate filt  flags
instruments := []
instruments ..= [($08, $a8, w_bass,  a_none, $80, $10,  $05, $0b, 0,   0,   0,   0,   0,    0)] ; 0 bass
instruments ..= [($08, $00, w_kick,  a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 1 kick (drum)
instruments ..= [($05, $00, w_snare, a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 2 snare (drum)
instruments ..= [($02, $00, w_hat,   a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 3 rim (drum)
instruments ..= [($04, $60, w_arp,   a_min,  $78, $00,  $02, $0c, 0,   0,   0,   6,   0,    0)] ; 4 minor stab
instruments ..= [($04, $60, w_arp,   a_maj,  $78, $00,  $02, $0c, 0,   0,   0,   6,   0,    0)] ; 5 major stab
instruments ..= [($04, $60, w_arp,   a_dom7, $78, $00,  $02, $0c, 0,   0,   0,   6,   0,    0)] ; 6 seventh stab
instruments ..= [($06, $00, w_marim, a_none, $00, $00,  $02, $0c, 0,   0,   0,   0,   0,    0)] ; 7 marimba (melody)
instruments ..= [($09, $a9, w_lead,  a_none, $60, $18,  $04, $0c, 10,  3,   3,   0,   0,    0)] ; 8 pulse lead (melody)
instruments ..= [($04, $60, w_arp,   a_7sus4, $78, $00, $02, $0c, 0,   0,   0,   6,   0,    0)] ; 9 suspended seventh stab
BASS = I(0)
KICK = I(1)
SNARE = I(2)
RIM = I(3)
STABm = I(4)
STABM = I(5)
STAB7 = I(6)
MARIMBA = I(7)
LEAD = I(8)
STAB7s = I(9)

        .include "player.s"

; order lists -----------------------------------------------------------
; intro 4, then the loop: A 8, A 8, B 8, break 8 (the bass down to the one
; and the four, rims on the clave, the marimba over them), A 8, B 8, A 8,
; the tumbao varied and the melody ending another way the last time
order1  .word p_bA
loop1   .word REP(1), p_bA
        .word REP(1), p_bA
        .word REP(1), p_bB
        .word REP(1), p_bK
        .word p_bA2, p_bA
        .word p_bB, p_bB2
        .word p_bA2, p_bA2
        .word JUMP(loop1-order1)

order2  .word p_cAf
loop2   .word p_cAf, p_cAv
        .word p_cA, p_cAv
        .word p_cB, p_cBv
        .word p_cAbrk, p_cAv
        .word p_cAf, p_cAv
        .word p_cB, p_cBv
        .word p_cA, p_cAv
        .word JUMP(loop2-order2)

order3  .word p_sil4
loop3   .word p_marimba, p_LA1, p_LA2, p_LA3, p_LA4
        .word p_pulse, TR(-12), p_LA1, p_LA2, p_LA3, p_LA4
        .word p_LB1, p_LB2, p_LB3, p_LB4, TR(0)
        .word p_marimba, p_LK1, p_LK2, p_LK3, p_LK4
        .word p_marimba, p_LA1, p_LA2, p_LA3y, p_LA4y
        .word p_pulse, TR(-12), p_LB1, p_LB2, p_LB3y, p_LB4y, TR(0)
        .word p_marimba, TR(12), p_LA1, p_LA2, TR(0), p_LA3, p_LA4
        .word JUMP(loop3-order3)

; patterns: 16 rows a bar ------------------------------------------------
p_sil4  .byte D(8), REST, D(56), OFF, END
p_marimba .byte MARIMBA, END
p_pulse .byte LEAD, END
; tumbao: Dm Gm A7 Dm, and Gm C F A7
p_bA    .byte BASS, D(3), D2, A1, RIM, D(2), C4, BASS, D2, SNARE, C4, BASS, A1, KICK, C4
        .byte BASS, D(3), G1, D2, RIM, D(2), C4, BASS, G1, SNARE, C4, BASS, D2, KICK, C4
        .byte BASS, D(3), A1, E2, RIM, D(2), C4, BASS, A1, SNARE, C4, BASS, Cs2, KICK, C4
        .byte BASS, D(3), D2, A1, RIM, D(2), C4, BASS, D2, SNARE, C4, C4, KICK, D(1), C4, C4, END
; the tumbao again, with octave jumps and a fill of rims
p_bA2   .byte BASS, D(3), D2, A1, RIM, D(2), C4, BASS, D(1), D2, D3, SNARE, D(2), C4, BASS, A1, KICK, C4
        .byte BASS, D(3), G1, D2, RIM, D(2), C4, BASS, D(1), G1, G2, SNARE, D(2), C4, BASS, D2, KICK, C4
        .byte BASS, D(3), A1, E2, RIM, D(2), C4, BASS, D(1), A1, A2, SNARE, D(2), C4, BASS, G2, KICK, C4
        .byte BASS, D(3), D2, A1, RIM, D(2), C4, BASS, D2, RIM, D(1), C4, C4, SNARE, D(2), C4, KICK, D(1), C4, SNARE, C4, END
; the break: the bass on the one and the four, rims on the clave
p_bK    .byte BASS, D(3), D2, RIM, C4, D(4), C4, D(2), C4, BASS, D(4), A1
        .byte BASS, D(3), G1, RIM, C4, D(4), C4, D(2), C4, BASS, D(4), D2
        .byte BASS, D(3), A1, RIM, C4, D(4), C4, D(2), C4, BASS, D(4), E2
        .byte BASS, D(3), D2, RIM, C4, D(4), C4, D(2), C4, BASS, D(2), A1, Cs2, END
p_bB    .byte BASS, D(3), G1, D2, RIM, D(2), C4, BASS, G1, SNARE, C4, BASS, D2, KICK, C4
        .byte BASS, D(3), C2, G1, RIM, D(2), C4, BASS, C2, SNARE, C4, BASS, G1, KICK, C4
        .byte BASS, D(3), F1, C2, RIM, D(2), C4, BASS, F1, SNARE, C4, BASS, A1, KICK, C4
        .byte BASS, D(3), A1, E2, RIM, D(2), C4, BASS, A1, SNARE, C4, KICK, D(1), C4, SNARE, C4, C4, C4, END
p_bB2   .byte BASS, D(3), G1, D2, RIM, D(2), C4, BASS, G1, SNARE, C4, BASS, D2, KICK, C4
        .byte BASS, D(3), C2, G1, RIM, D(2), C4, BASS, C2, SNARE, C4, BASS, G1, KICK, C4
        .byte BASS, D(3), F1, C2, RIM, D(2), C4, BASS, F1, SNARE, C4, BASS, A1, KICK, C4
        .byte BASS, D(3), A1, A2, D(2), G2, E2, Cs2, KICK, D(1), C4, C4, SNARE, D(2), C4, END

; chord stabs in 3-3-2 (the A7 suspended for its first two stabs)
p_cAf   .byte FILT, f_stab-filtab
p_cA    .byte STABm, D(3), D4, D4, D(2), D4, D(3), D4, D4, D(2), D4
        .byte STABm, D(3), G3, G3, D(2), G3, D(3), G3, G3, D(2), G3
        .byte STAB7s, D(3), A3, A3, STAB7, D(2), A3, D(3), A3, A3, D(2), A3
        .byte STABm, D(3), D4, D4, D(2), D4, D(3), D4, D4, D(2), D4, END
; the answer: the same chords, the last bar pushed
p_cAv   .byte STABm, D(3), D4, D4, D(2), D4, D(3), D4, D4, D(2), D4
        .byte STABm, D(3), G3, G3, D(2), G3, D(3), G3, G3, D(2), G3
        .byte STAB7, D(3), A3, A3, D(2), A3, D(3), A3, A3, D(2), A3
        .byte STABm, D(2), D4, D(4), D4, D(2), D4, D4, REST, D(4), D4, END
p_cB    .byte STABm, D(3), G3, G3, D(2), G3, D(3), G3, G3, D(2), G3
        .byte STAB7, D(3), C4, C4, D(2), C4, D(3), C4, C4, D(2), C4
        .byte STABM, D(3), F3, F3, D(2), F3, D(3), F3, F3, D(2), F3
        .byte STAB7, D(3), A3, A3, D(2), A3, D(3), A3, A3, D(2), A3, END
p_cBv   .byte STABm, D(3), G3, G3, D(2), G3, D(3), G3, G3, D(2), G3
        .byte STAB7, D(3), C4, C4, D(2), C4, D(3), C4, C4, D(2), C4
        .byte STABM, D(3), F3, F3, D(2), F3, D(2), F3, F3, D(4), F3
        .byte STAB7, D(2), A3, D(4), A3, D(2), A3, A3, REST, D(4), A3, END
p_cAbrk .byte FILT, f_brk-filtab, STABm, D(3), D4, D4, D(2), D4, D(3), D4, D4, D(2), D4
        .byte STABm, D(3), G3, G3, D(2), G3, D(3), G3, G3, D(2), G3
        .byte STAB7, D(3), A3, A3, D(2), A3, D(3), A3, A3, D(2), A3
        .byte STABm, D(3), D4, D4, D(2), D4, D(3), D4, D4, D(2), D4, END

; melody, two bars a pattern
p_LA1   .byte D(3), A5, F5, D(2), D5, E5, F5, D(4), A5
        .byte D(3), As5, A5, D(2), G5, D(4), D5, G5, END
p_LA2   .byte D(3), E5, G5, D(2), Cs6, As5, A5, D(4), G5
        .byte D(3), F5, E5, D(2), D5, D(8), A4, END
p_LA3   .byte D(3), D6, A5, D(2), F5, A5, D6, D(4), F6
        .byte D(3), G6, F6, D(2), D6, D(4), As5, G5, END
p_LA4   .byte D(2), A5, Cs6, E6, G6, F6, E6, D(4), Cs6
        .byte D(8), D6, REST, END
; the break: the marimba over the clave, Dm Gm A7 Dm twice
p_LK1   .byte D(3), A5, F5, D(2), D5, D(3), F5, A5, D(2), D6
        .byte D(3), D6, As5, D(2), G5, D(4), As5, D(2), A5, G5, END
p_LK2   .byte D(3), E5, G5, D(2), Cs6, D(3), A5, E5, D(2), G5
        .byte D(8), F5, D(4), D5, A4, END
p_LB1   .byte D(4), D5, G5, D(6), As5, D(2), A5
        .byte D(4), G5, E5, D(8), C5, END
p_LB2   .byte D(4), A5, C6, D(6), F6, D(2), E6
        .byte D(8), E6, Cs6, END
p_LB3   .byte D(4), D6, As5, D(6), G5, D(2), A5
        .byte D(4), As5, A5, G5, E5, END
p_LB4   .byte D(4), F5, D(2), A5, C6, D(4), A5, F5
        .byte D(4), Cs6, E6, D(8), A6, END
; the break goes on over the clave
p_LK3   .byte D(3), D6, A5, D(2), F5, D(3), A5, D6, D(2), F6
        .byte D(3), G6, D6, D(2), As5, D(4), D6, D(2), As5, G5, END
p_LK4   .byte D(3), A5, Cs6, D(2), E6, D(3), G6, E6, D(2), Cs6
        .byte D(8), D6, REST, END
; the last time round A and B end another way
p_LA3y  .byte D(3), D6, F6, D(2), A6, G6, F6, D(4), D6
        .byte D(3), As5, D6, D(2), G6, D(4), F6, D6, END
p_LA4y  .byte D(2), E6, Cs6, A5, G5, A5, Cs6, D(4), E6
        .byte D(3), D6, A5, D(2), F5, D(8), D5, END
p_LB3y  .byte D(4), D6, F6, D(6), G6, D(2), F6
        .byte D(4), E6, D6, C6, As5, END
p_LB4y  .byte D(2), F5, A5, C6, F6, D(4), E6, C6
        .byte D(4), A5, Cs6, D(8), E6, END

; wave programs -----------------------------------------------------------
wavetab .byte $08,0, HOLD,0
w_bass  .byte $21,12, $41,0, HOLD, 0
w_arp   .byte $41,0, HOLD, 0
w_marim .byte $15,24, $11,12, $11,0, HOLD, 0
w_lead  .byte $21,0, $41,0, HOLD, 0
        .include "drums.s"

; arpeggios ---------------------------------------------------------------
arptab  .byte 0, $80
a_none  = arptab
a_min   .byte 0, 3, 7, $80|(a_min-arptab)
a_maj   .byte 0, 4, 7, $80|(a_maj-arptab)
a_dom7  .byte 0, 4, 7, 10, $80|(a_dom7-arptab)
a_7sus4 .byte 0, 5, 7, 10, $80|(a_7sus4-arptab)

; filter programs ---------------------------------------------------------
filtab  .byte 0, 0, 0
f_stab  .byte $90, $82, $38
        .byte 0, 0, 0
; the break: the stabs through a high-pass that comes down from thin to
; full and goes back up
f_brk   .byte $c0, $a2, $90
f_brkw  .byte 120, $ff, $a0
        .byte 120, $ff, $a0
        .byte 120, $00, $60
        .byte 120, $00, $60
        .byte 0, f_brkw-filtab, 0

; notes ------------------------------------------------------------------
        .enc "ascii"
tune_notes
        .text "RASTERLINE RUMBA - D MINOR IN 3-3-2.", 13
        .text "A TUMBAO BASS WITH RIM AND KICK, A CLAVE AND STABS THAT FILL UP IN", 13
        .text "THE BREAK, A MARIMBA STRUCK WITH A RING-MODULATED FIRST FRAME.", 13
        .text 13
        .include "notes.s"
