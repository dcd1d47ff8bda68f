; Tune 9: "Scarborough Drift" by Brakkus, after the traditional ballad.
; D dorian, 3/4, one row an eighth note. Voice 1 bass with tom and hat,
; voice 2 picked chords (slow arpeggios) through a low-pass, a
; counter-melody in the first verse in E and in the last verse an echo of
; the tune; voice 3 the tune: the flute, the pulse, the flute a tone up and
; then an octave higher, and high again back in D.
LOAD    = $1000
VOLUME  = 11
SPEED1  = 8
SPEED2  = 8

; instruments ------------------------------------------------------------
;                AD   SR   wave     arp     pw   sweep lo   hi   vdel vdep vspd gate filt  flags
instruments := []
instruments ..= [($09, $79, w_bass,  a_none, $80, $08,  $05, $0b, 0,   0,   0,   0,   0,    0)] ; 0 bass
instruments ..= [($08, $00, w_tom,   a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 1 tom (drum)
instruments ..= [($02, $00, w_hat,   a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 2 hat (drum)
instruments ..= [($01, $68, w_pick,  a_pm,   $70, $08,  $04, $0c, 0,   0,   0,   0,   0,    0)] ; 3 minor pick
instruments ..= [($01, $68, w_pick,  a_pM,   $70, $08,  $04, $0c, 0,   0,   0,   0,   0,    0)] ; 4 major pick
instruments ..= [($38, $ca, w_flute, a_none, $80, $00,  $02, $0b, 16,  3,   4,   0,   0,    1)] ; 5 flute (melody, legato)
instruments ..= [($29, $a9, w_lead,  a_none, $78, $08,  $04, $0c, 14,  3,   4,   0,   0,    0)] ; 6 pulse lead (melody)
instruments ..= [($38, $5a, w_flute, a_none, $80, $00,  $02, $0b, 16,  3,   4,   0,   0,    1)] ; 7 echo of the flute (legato)
instruments ..= [($01, $68, w_pick,  a_pm2,  $70, $08,  $04, $0c, 0,   0,   0,   0,   0,    0)] ; 8 minor pick, high
instruments ..= [($01, $68, w_pick,  a_pM2,  $70, $08,  $04, $0c, 0,   0,   0,   0,   0,    0)] ; 9 major pick, high
instruments ..= [($48, $7a, w_tri,   a_none, $00, $00,  $02, $0b, 24,  2,   5,   0,   0,    1)] ; 10 counter-melody (legato)
BASS = I(0)
TOM = I(1)
HAT = I(2)
PICKm = I(3)
PICKM = I(4)
FLUTE = I(5)
LEAD = I(6)
ECHO = I(7)
PICKm2 = I(8)
PICKM2 = I(9)
COUNTER = I(10)

        .include "player.s"

; order lists: 6 rows a bar ----------------------------------------------
; intro 4, verse 16 (the flute), verse 16 (the pulse, the bass and the
; picked chords moved), interlude 8, verse 16 a tone up in E (the flute,
; a counter-melody on voice 2), verse 16 in E (the flute an octave up),
; interlude 6 back to D, verse 16 (the flute high with its echo); then the
; whole tune again
order1  .word p_bint
main1   .word p_bV, p_bV2, p_bint, p_bint, TR(2), p_bV, p_bV2, TR(0), p_bint, p_btag, p_bV
        .word JUMP(0)
order2  .word p_cint
main2   .word p_cV, p_cV2, p_cbrk, p_cint, TR(2), p_counter, p_CM1, p_CM2, p_cV, TR(0), p_cint, p_ctag
        .word TR(12), p_echoin, p_V1, p_V2echo, TR(0)
        .word JUMP(0)
order3  .word p_sil4
main3   .word p_flute, p_V1, p_V2, p_lead, p_V1, p_V2
        .word p_sil4, p_sil4
        .word p_flute, TR(2), p_V1, p_V2, TR(14), p_V1, p_V2, TR(0)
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
; the bass moved: a dotted root, the fifth, the octave
bar2    .macro root, fifth
        .byte BASS, D(3), \root, D(1), \fifth, D(2), \root+12
        .endm
p_bV2   #bar2 D2, A2
        #bar2 D2, A2
        #bar2 C2, G2
        #barwalk D2, A2, E2
        #bar2 F2, C3
        #bar2 C2, G2
        #bar2 G1, D2
        #barfill A1
        #bar2 D2, A2
        #bar2 F2, C3
        #bar2 C2, G2
        #barwalk A1, E2, Cs2
        #bar2 D2, A2
        #bar2 A1, E2
        #bar2 C2, G2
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

; the chords voiced high, struck twice a bar
p_cV2   .byte PICKm2, D(3), D4, D4, D4, D4, PICKM2, C4, C4, PICKm2, D4, D4
        .byte PICKM2, F3, F3, C4, C4, G3, G3, PICKm2, A3, A3
        .byte D4, D4, PICKM2, F3, F3, C4, C4, PICKm2, A3, A3
        .byte D4, D4, A3, A3, PICKM2, C4, C4, PICKm2, D4, D4, END
; the counter-melody of the verse in E, long notes against the tune
p_counter .byte COUNTER, END
p_CM1   .byte D(12), A4, D(6), G4, F4, A4, G4, B4, C5, END
p_CM2   .byte D(6), F4, A4, G4, E4, F4, E4, G4, F4, END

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
; the flute's tongue: a frame of square before the triangle
w_flute .byte $41,0, $11,0, HOLD, 0
w_lead  .byte $21,0, $41,0, HOLD, 0
        .include "drums.s"

; arpeggios: a picked chord, three frames a string -----------------------
arptab  .byte 0, $80
a_none  = arptab
a_pm    .byte 0, 0, 0, 7, 7, 7, 12, 12, 12, 15, 15, 15, 12, 12, 12, 7, 7, 7, $80|(a_pm-arptab)
a_pM    .byte 0, 0, 0, 7, 7, 7, 12, 12, 12, 16, 16, 16, 12, 12, 12, 7, 7, 7, $80|(a_pM-arptab)
a_pm2   .byte 12, 12, 12, 15, 15, 15, 19, 19, 19, 24, 24, 24, 19, 19, 19, 15, 15, 15, $80|(a_pm2-arptab)
a_pM2   .byte 12, 12, 12, 16, 16, 16, 19, 19, 19, 24, 24, 24, 19, 19, 19, 16, 16, 16, $80|(a_pM2-arptab)

; filter programs ---------------------------------------------------------
filtab  .byte 0, 0, 0
f_pick  .byte $90, $62, $40
        .byte 0, 0, 0
; the interlude: the picked chords' low-pass opens a little
f_brk   .byte $90, $d2, $08
        .byte 100, $00, $40
        .byte 50, $00, $40
        .byte 0, 0, 0

; notes ------------------------------------------------------------------
        .enc "ascii"
tune_notes
        .text "SCARBOROUGH DRIFT - AFTER THE TRADITIONAL BALLAD, D DORIAN, 3/4.", 13
        .text "PICKED CHORDS (ONE STRING EVERY THREE FRAMES), TOMS AT PHRASE ENDS,", 13
        .text "FLUTE, PULSE, A COUNTER-MELODY AND A KEY CHANGE: NO VERSE THE SAME.", 13
        .text 13
        .include "notes.s"
