; Tune 5: "Greensleeves Remix" by Brakkus, on the traditional English
; melody. F sharp minor (written in A minor, transposed by the order
; lists), 3/4, one row an eighth note.
; Voice 1 waltz bass with brushes, voice 2 arpeggios through a low-pass,
; voice 3 the tune (a legato recorder, a sawtooth an octave up for the
; second verse and chorus, the recorder up high for the last chorus).
LOAD    = $1000
VOLUME  = 15
SPEED1  = 9
SPEED2  = 9

; instruments ------------------------------------------------------------
;                AD   SR   wave     arp     pw   sweep lo   hi   vdel vdep vspd gate filt  flags
instruments := []
instruments ..= [($09, $69, w_bass,  a_none, $80, $08,  $05, $0b, 0,   0,   0,   0,   0,    0)] ; 0 bass
instruments ..= [($05, $00, w_snare, a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 1 brush (drum)
instruments ..= [($02, $00, w_hat,   a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 2 hat (drum)
instruments ..= [($22, $58, w_arp,   a_min,  $70, $08,  $04, $0c, 0,   0,   0,   0,   0,    0)] ; 3 minor arp
instruments ..= [($22, $58, w_arp,   a_maj,  $70, $08,  $04, $0c, 0,   0,   0,   0,   0,    0)] ; 4 major arp
instruments ..= [($28, $da, w_rec,   a_none, $80, $00,  $02, $0b, 18,  3,   4,   0,   0,    1)] ; 5 recorder (melody, legato)
instruments ..= [($0a, $a9, w_saw,   a_none, $00, $00,  $02, $0b, 14,  3,   3,   0,   0,    0)] ; 6 saw lead (melody)
instruments ..= [($08, $00, w_kick,  a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 7 kick (drum)
BASS = I(0)
BRUSH = I(1)
HAT = I(2)
ARPm = I(3)
ARPM = I(4)
RECORDER = I(5)
SAW = I(6)
KICK = I(7)

        .include "player.s"

; order lists: 6 rows a bar ------------------------------------------------
; intro 4, verse 16, chorus 16, verse 16, chorus 16,
; interlude 8, chorus 16; then the whole tune again
order1  .word TR(-3), p_bintro
main1   .word p_bV, p_bC, p_bV, p_bC, p_bintro, p_bintro2, p_bC
        .word JUMP(0)

order2  .word TR(-3), p_cintro
main2   .word p_cV, p_cC, p_cV, p_cC, p_cbreakA, p_cbreak, p_cC
        .word JUMP(0)

order3  .word TR(-3), p_sil4p
main3   .word p_rec, p_V1, p_V2, p_C1, p_C2
        .word p_saw, TR(9), p_V1, p_V2, p_C1, p_C2
        .word p_sil4, p_sil4
        .word p_rec, p_C1, p_C2y, TR(-3)
        .word JUMP(0)

; patterns -----------------------------------------------------------------
p_sil4  .byte D(6), REST, D(18), OFF, END
; the same, ending on the tune's pick-up
p_sil4p .byte D(6), REST, D(16), OFF, RECORDER, D(2), A4, END
p_rec   .byte RECORDER, END
p_saw   .byte SAW, END
; one bar of waltz bass on each chord
; (the root on beat 1, the fifth and the octave on the beats after)
bar     .macro root, fifth
        .byte BASS, D(2), \root, BRUSH, D(1), C4, BASS, \fifth, HAT, C4, BASS, \root+12
        .endm
; the last bar of a phrase: the root, then a brush run
barfill .macro root, fifth
        .byte BASS, D(2), \root, BRUSH, D(1), C4, KICK, C4, BRUSH, C4, BASS, \fifth
        .endm
; a walk up to the next chord
barwalk .macro root, second, third
        .byte BASS, D(2), \root, BRUSH, D(1), C4, BASS, D(1), \second, HAT, C4, BASS, D(1), \third
        .endm
p_bintro #bar A1, E2
        #bar G1, D2
        #bar F1, C2
        #bar E1, B1
        .byte END
p_bintro2 #bar A1, E2
        #bar G1, D2
        #bar F1, C2
        #barfill E1, B1
        .byte END
p_bV    #bar A1, E2
        #bar C2, G2
        #bar G1, D2
        #barwalk E1, Fs1, Gs1
        #bar A1, E2
        #bar A1, E2
        #bar E1, B1
        #barfill E1, Gs1
        #bar A1, E2
        #bar C2, G2
        #bar G1, D2
        #barwalk E1, Fs1, Gs1
        #bar A1, E2
        #bar E1, B1
        #bar A1, E2
        #barfill A1, C2
        .byte END
p_bC    #bar C2, G2
        #bar C2, E2
        #bar G1, D2
        #barwalk E1, Fs1, Gs1
        #bar A1, E2
        #bar E1, B1
        #bar E1, B1
        #barfill E1, Gs1
        #bar C2, G2
        #bar C2, E2
        #bar G1, D2
        #barwalk E1, Fs1, Gs1
        #bar A1, E2
        #bar E1, B1
        #bar A1, E2
        #barfill A1, E2
        .byte END

; chords, a bar each
p_cintro .byte FILT, f_arp-filtab, ARPm, D(6), A3, ARPM, G3, F3, E3, END
p_cV    .byte ARPm, D(6), A3, ARPM, C4, G3, ARPm, E3, A3, A3, ARPM, E3, E3
        .byte ARPm, A3, ARPM, C4, G3, ARPm, E3, A3, ARPM, E3, ARPm, A3, A3, END
p_cC    .byte ARPM, D(6), C4, C4, G3, ARPm, E3, A3, ARPM, E3, E3, E3
        .byte C4, C4, G3, ARPm, E3, A3, ARPM, E3, ARPm, A3, A3, END
p_cbreakA .byte FILT, f_brk-filtab, ARPm, D(6), A3, ARPM, G3, F3, E3, END
p_cbreak .byte FILT, f_brk-filtab, ARPm, D(6), A3, ARPM, G3, F3, E3, FILT, f_arp-filtab, END

; the tune: verse in two halves, chorus in two halves, eight bars each
p_V1    .byte D(4), C5, D(2), D5, D(3), E5, D(1), F5, D(2), E5
        .byte D(4), D5, D(2), B4, D(3), G4, D(1), A4, D(2), B4
        .byte D(4), C5, D(2), A4, D(3), A4, D(1), Gs4, D(2), A4
        .byte D(4), B4, D(2), Gs4, D(4), E4, D(2), A4, END
p_V2    .byte D(4), C5, D(2), D5, D(3), E5, D(1), F5, D(2), E5
        .byte D(4), D5, D(2), B4, D(3), G4, D(1), A4, D(2), B4
        .byte D(3), C5, D(1), B4, D(2), A4, D(3), Gs4, D(1), Fs4, D(2), Gs4
        .byte D(6), A4, D(4), A4, D(2), REST, END
p_C1    .byte D(6), G5, D(3), G5, D(1), Fs5, D(2), E5
        .byte D(4), D5, D(2), B4, D(3), G4, D(1), A4, D(2), B4
        .byte D(4), C5, D(2), A4, D(3), A4, D(1), Gs4, D(2), A4
        .byte D(4), B4, D(2), Gs4, D(6), E4, END
p_C2    .byte D(6), G5, D(3), G5, D(1), Fs5, D(2), E5
        .byte D(4), D5, D(2), B4, D(3), G4, D(1), A4, D(2), B4
        .byte D(3), C5, D(1), B4, D(2), A4, D(3), Gs4, D(1), Fs4, D(2), Gs4
        .byte D(6), A4, D(4), A4, D(2), A4, END
; the last chorus closes on a long note
p_C2y   .byte D(6), G5, D(3), G5, D(1), Fs5, D(2), E5
        .byte D(4), D5, D(2), B4, D(3), G4, D(1), A4, D(2), B4
        .byte D(3), C5, D(1), B4, D(2), A4, D(3), Gs4, D(1), E4, D(2), Gs4
        .byte D(12), A4, END

; wave programs -----------------------------------------------------------
wavetab .byte $08,0, HOLD,0
w_bass  .byte $41,0, $11,0, HOLD, 0
w_arp   .byte $41,0, HOLD, 0
; the recorder: a frame of square (the tongue), then the triangle
w_rec   .byte $41,0, $11,0, HOLD, 0
w_saw   .byte $21,0, HOLD, 0
        .include "drums.s"

; arpeggios ---------------------------------------------------------------
arptab  .byte 0, $80
a_none  = arptab
a_min   .byte 0, 0, 3, 3, 7, 7, 12, 12, $80|(a_min-arptab)
a_maj   .byte 0, 0, 4, 4, 7, 7, 12, 12, $80|(a_maj-arptab)

; filter programs ---------------------------------------------------------
filtab  .byte 0, 0, 0
f_arp   .byte $90, $92, $30
        .byte 0, 0, 0
; the interlude: the arpeggios' low-pass closes from bright to dark
f_brk   .byte $90, $e2, $b0
        .byte 100, $ff, $c0
        .byte 100, $ff, $c0
        .byte 0, 0, 0

; notes ------------------------------------------------------------------
        .enc "ascii"
tune_notes
        .text "GREENSLEEVES REMIX - THE OLD ENGLISH TUNE IN F SHARP MINOR, 3/4.", 13
        .text "A RECORDER FIRST, THEN A SAWTOOTH AN OCTAVE UP, WALTZ BASS AND", 13
        .text "BRUSHES UNDERNEATH. TRADITIONAL MELODY, ARRANGED BY BRAKKUS.", 13
        .text 13
        .include "notes.s"
