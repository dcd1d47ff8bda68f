; Tune 9: "Scarborough Drift" by Brakkus, after the traditional ballad.
; D dorian, 3/4, one row an eighth note. Voice 1 bass with tom and hat,
; voice 2 picked chords (slow arpeggios) through a low-pass, and in the
; last verse an echo of the tune; voice 3 the tune: triangle, then pulse,
; then an octave up.
LOAD    = $1000
VOLUME  = 10
SPEED1  = 8
SPEED2  = 8

; instruments ------------------------------------------------------------
;                AD   SR   wave     arp     pw   sweep lo   hi   vdel vdep vspd gate filt  flags
instruments := []
instruments ..= [($09, $99, w_bass,  a_none, $80, $08,  $05, $0b, 0,   0,   0,   0,   0,    0)] ; 0 bass
instruments ..= [($08, $00, w_tom,   a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 1 tom
instruments ..= [($02, $00, w_hat,   a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 2 hat
instruments ..= [($01, $98, w_pick,  a_pm,   $70, $08,  $04, $0c, 0,   0,   0,   0,   0,    0)] ; 3 minor pick
instruments ..= [($01, $98, w_pick,  a_pM,   $70, $08,  $04, $0c, 0,   0,   0,   0,   0,    0)] ; 4 major pick
instruments ..= [($38, $ba, w_tri,   a_none, $00, $00,  $02, $0b, 16,  3,   4,   0,   0,    0)] ; 5 flute
instruments ..= [($29, $a9, w_lead,  a_none, $78, $08,  $04, $0c, 14,  3,   4,   0,   0,    0)] ; 6 pulse lead
instruments ..= [($38, $5a, w_tri,   a_none, $00, $00,  $02, $0b, 16,  3,   4,   0,   0,    0)] ; 7 echo of the flute
BASS = I(0)
TOM = I(1)
HAT = I(2)
PICKm = I(3)
PICKM = I(4)
FLUTE = I(5)
LEAD = I(6)
ECHO = I(7)

        .include "player.s"

; order lists: 6 rows a bar ----------------------------------------------
; intro 4, verse 16, verse 16, interlude 8, verse 16,
; verse 16, interlude 6, verse 16; then the whole tune again
order1  .word p_bint
main1   .word REP(1), p_bV, p_bint, p_bint, REP(1), p_bV, p_bint, p_btag, p_bV
        .word JUMP(0)
order2  .word p_cint
main2   .word REP(1), p_cV, p_cbrk, p_cint, REP(1), p_cV, p_cint, p_ctag
        .word TR(12), p_echoin, p_V1, p_V2echo, TR(0)
        .word JUMP(0)
order3  .word p_sil4
main3   .word p_flute, p_V1, p_V2, p_lead, p_V1, p_V2
        .word p_sil4, p_sil4
        .word p_flute, TR(12), p_V1, p_V2, TR(0), p_lead, p_V1, p_V2
        .word p_sil4, p_sil2
        .word p_flute, TR(12), p_V1, p_V2, TR(0)
        .word JUMP(0)

; patterns -----------------------------------------------------------------
p_sil4  .byte D(6), REST, D(18), OFF, END
p_sil2  .byte D(6), REST, OFF, END
p_flute .byte FLUTE, END
p_lead  .byte LEAD, END
; a bar of bass: the root on beat 1, the fifth, the octave
bar     .macro root, fifth
        .byte BASS, D(2), \root, \fifth, HAT, D(1), C4, BASS, \root+12
        .endm
; the last bar of a phrase: the root, then the toms
barfill .macro root
        .byte BASS, D(2), \root, TOM, D(1), C4, HAT, C4, TOM, C4, C4
        .endm
; a walk to the next chord
barwalk .macro root, second, third
        .byte BASS, D(2), \root, \second, HAT, D(1), C4, BASS, \third
        .endm
p_bint  #bar D2, A2
        #bar C2, G2
        #bar D2, A2
        #bar D2, A2
        .byte END
p_bV    #bar D2, A2
        #bar D2, A2
        #bar C2, G2
        #barwalk D2, A2, E2
        #bar F2, C3
        #bar C2, G2
        #bar G1, D2
        #barfill A1
        #bar D2, A2
        #bar F2, C3
        #bar C2, G2
        #barwalk A1, E2, Cs2
        #bar D2, A2
        #bar A1, E2
        #bar C2, G2
        #barfill D2
        .byte END
p_btag  #bar C2, G2
        #barfill A1
        .byte END

p_cint  .byte FILT, f_pick-filtab, PICKm, D(6), D4, PICKM, C4, PICKm, D4, D4, END
p_cbrk  .byte FILT, f_brk-filtab, PICKm, D(6), D4, PICKM, C4, PICKm, D4, D4, END
; the turn back: C, then A
p_ctag  .byte PICKM, D(6), C4, A3, END
p_cV    .byte PICKm, D(6), D4, D4, PICKM, C4, PICKm, D4
        .byte PICKM, F3, C4, G3, PICKm, A3
        .byte PICKm, D4, PICKM, F3, C4, PICKm, A3
        .byte PICKm, D4, A3, PICKM, C4, PICKm, D4, END

; the tune, eight bars a pattern
p_V1    .byte D(4), D5, D(2), D5, D(4), A5, D(2), A5, D(3), E5, D(1), F5, D(2), E5, D(6), D5
        .byte D(2), A5, C6, D6, D(4), C6, D(2), A5, B5, G5, A5, D(6), A5, END
p_V2    .byte D(4), D6, D(2), D6, C6, A5, D(2), A5, A5, G5, F5, E5, D(4), C5
        .byte D(2), D5, A5, G5, F5, E5, D5, C5, D5, E5, D(6), D5, END
; in the last verse voice 2 echoes the tune three rows behind, softer
p_echoin .byte ECHO, D(3), OFF, END
p_V2echo .byte D(4), D6, D(2), D6, C6, A5, D(2), A5, A5, G5, F5, E5, D(4), C5
        .byte D(2), D5, A5, G5, F5, E5, D5, C5, D5, E5, D(3), D5, END

; wave programs -----------------------------------------------------------
wavetab .byte $08,0, HOLD,0
w_bass  .byte $41,0, HOLD, 0
w_pick  .byte $41,0, HOLD, 0
w_tri   .byte $11,0, HOLD, 0
w_lead  .byte $81,$80|C7, $41,0, HOLD, 0
        .include "drums.s"

; arpeggios: a picked chord, three frames a string -----------------------
arptab  .byte 0, $80
a_none  = arptab
a_pm    .byte 0, 0, 0, 7, 7, 7, 12, 12, 12, 15, 15, 15, 12, 12, 12, 7, 7, 7, $80|(a_pm-arptab)
a_pM    .byte 0, 0, 0, 7, 7, 7, 12, 12, 12, 16, 16, 16, 12, 12, 12, 7, 7, 7, $80|(a_pM-arptab)

; filter programs ---------------------------------------------------------
filtab  .byte 0, 0, 0
f_pick  .byte $90, $62, $40
        .byte 0, 0, 0
f_brk   .byte $90, $d2, $08
        .byte 100, $00, $80
        .byte 100, $00, $40
        .byte 0, 0, 0

; notes ------------------------------------------------------------------
        .enc "ascii"
tune_notes
        .text "SCARBOROUGH DRIFT - AFTER THE TRADITIONAL BALLAD, D DORIAN, 3/4.", 13
        .text "PICKED CHORDS (ONE STRING EVERY THREE FRAMES), TOMS AT PHRASE ENDS,", 13
        .text "FLUTE AND PULSE TAKING TURNS WITH THE TUNE.", 13
        .text 13
        .include "notes.s"
