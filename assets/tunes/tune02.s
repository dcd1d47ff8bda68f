; Tune 2: "Glass Harbour" by Brakkus. E minor, 94 bpm, melancholic.
; Voice 1 a flute-like triangle lead, voice 2 slow chord arpeggios (an
; echo of the flute when it climbs), voice 3 bass and soft drums through a
; resonant low-pass that breathes.
LOAD    = $1000
VOLUME  = 12
SPEED1  = 8
SPEED2  = 8

; instruments ------------------------------------------------------------
;                AD   SR   wave     arp     pw   sweep lo   hi   vdel vdep vspd gate filt  flags
instruments := []
instruments ..= [($0a, $a8, w_bass,  a_none, $80, $08,  $05, $0b, 0,   0,   0,   0,   0,    0)] ; 0 bass
instruments ..= [($08, $00, w_kick,  a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 1 kick (drum)
instruments ..= [($07, $00, w_snare, a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 2 snare (drum)
instruments ..= [($24, $68, w_arp,   a_min,  $70, $08,  $04, $0c, 0,   0,   0,   0,   0,    0)] ; 3 minor arp
instruments ..= [($24, $68, w_arp,   a_maj,  $70, $08,  $04, $0c, 0,   0,   0,   0,   0,    0)] ; 4 major arp
instruments ..= [($48, $ca, w_flute, a_none, $80, $00,  $03, $0c, 20,  3,   4,   0,   0,    1)] ; 5 flute (melody, legato)
instruments ..= [($28, $a9, w_lead,  a_none, $78, $08,  $04, $0c, 16,  3,   4,   0,   0,    0)] ; 6 pulse lead (melody)
instruments ..= [($00, $f9, w_pad,   a_m7,   $60, $06,  $04, $0c, 0,   0,   0,   0,   0,    0)] ; 7 minor7 pad
instruments ..= [($48, $5a, w_flute, a_none, $80, $00,  $03, $0c, 20,  3,   4,   0,   0,    1)] ; 8 echo of the flute (legato)
instruments ..= [($24, $68, w_arp,   a_m7u,  $70, $08,  $04, $0c, 0,   0,   0,   0,   0,    0)] ; 9 minor seventh arp
instruments ..= [($24, $68, w_arp,   a_maj7, $70, $08,  $04, $0c, 0,   0,   0,   0,   0,    0)] ; 10 major seventh arp
instruments ..= [($24, $68, w_arp,   a_dom7, $70, $08,  $04, $0c, 0,   0,   0,   0,   0,    0)] ; 11 seventh arp
BASS = I(0)
KICK = I(1)
SNARE = I(2)
ARPMIN = I(3)
ARPMAJ = I(4)
FLUTE = I(5)
LEAD = I(6)
PAD = I(7)
ECHO = I(8)
ARPm7 = I(9)
ARPM7 = I(10)
ARP7 = I(11)

        .include "player.s"

; order lists -----------------------------------------------------------
; 4 bars intro, then the loop: A (8), B (8), A (8), bridge (8)
order3  .word TR(0), p_bintrof, p_bintro, TR(-4), p_bintro, TR(-2), p_bintro
loop3   .word TR(0), p_bass, TR(-4), p_bass, TR(3), p_bass, TR(7), p_bass
        .word TR(0), p_bass, TR(-4), p_bass, TR(5), p_bass, TR(7), p_bassfill
        .word TR(-4), p_bass, TR(-2), p_bass, TR(7), p_bass, TR(0), p_bass
        .word TR(-4), p_bass, TR(-2), p_bass, TR(7), p_bass, TR(7), p_bassfill
        .word TR(0), p_bass, TR(-4), p_bass, TR(3), p_bass, TR(7), p_bass
        .word TR(0), p_bass, TR(-4), p_bass, TR(5), p_bass, TR(7), p_bassfill
        .word TR(0), p_bbridge, TR(-4), p_bbridge, TR(3), p_bbridge, TR(-2), p_bbridge
        .word TR(0), p_bbridge, TR(-4), p_bbridge, TR(5), p_bbridge, TR(7), p_bassfill
        .word JUMP(loop3-order3)

order2  .word TR(0), p_padEm, TR(-4), p_padmaj, TR(3), p_padmaj, TR(-2), p_padmaj
loop2   .word TR(0), p_arpm, TR(-4), p_arpM7, TR(3), p_arpM, TR(7), p_arpm7
        .word TR(0), p_arpm, TR(-4), p_arpM7, TR(5), p_arpm7, TR(7), p_arp7
        .word TR(-4), p_arpM, TR(-2), p_arpM, TR(7), p_arpm, TR(0), p_arpm
        .word TR(-4), p_arpM7, TR(-2), p_arpM, TR(7), p_arpM, TR(7), p_arp7
        .word TR(0), p_echoin, p_A1x, p_A2x, p_A3x, p_A4echo
        .word TR(0), p_padEm, TR(-4), p_padmaj, TR(3), p_padmaj, TR(-2), p_padmaj
        .word TR(0), p_padEm, TR(-4), p_padmaj, TR(5), p_padEm, TR(7), p_padmaj
        .word JUMP(loop2-order2)

order1  .word REP(1), p_silent
loop1   .word p_A1, p_A2, p_A3, p_A4
        .word p_B1, p_B2, p_B3, p_B4
        .word p_flute, p_A1x, p_A2x, p_A3x, p_A4x
        .word p_br1, p_br2, p_br3, p_br4
        .word JUMP(loop1-order1)

; patterns: 16 rows a bar ------------------------------------------------
p_silent .byte D(8), REST, D(24), OFF, END
; intro: long bass notes, the filter opening over them
p_bintrof .byte FILT, f_open-filtab
p_bintro .byte BASS, D(12), E1, D(4), E2, END
p_bass  .byte KICK, D(2), C4, BASS, D(6), E1, SNARE, D(4), C4, BASS, D(2), E1, E2, END
p_bassfill .byte KICK, D(2), C4, BASS, D(6), E1, SNARE, D(2), C4, C4, KICK, D(1), C4, C4, SNARE, D(2), C4, END
p_bbridge .byte FILT, f_bridge-filtab, BASS, D(4), E1, E2, D(2), B1, D(6), E1, END

; chords on E (transposed by the order lists)
p_padEm  .byte PAD, D(16), E3, END
p_padmaj .byte ARPMAJ, D(16), E3, END
p_arpm  .byte ARPMIN, D(8), E3, D(4), E3, D(2), E3, E3, END
p_arpM  .byte ARPMAJ, D(8), E3, D(4), E3, D(2), E3, E3, END
p_arpm7 .byte ARPm7, D(8), E3, D(4), E3, D(2), E3, E3, END
p_arpM7 .byte ARPM7, D(8), E3, D(4), E3, D(2), E3, E3, END
p_arp7  .byte ARP7, D(8), E3, D(4), E3, D(2), E3, E3, END

; lead, two bars a pattern
p_A1    .byte FLUTE, D(8), B4, D(4), G4, A4
        .byte D(6), B4, D(2), C5, D(4), B4, G4, END
p_A2    .byte D(8), D5, D(4), B4, D5
        .byte D(12), A4, D(4), Fs4, END
p_A3    .byte D(4), G4, A4, B4, E5
        .byte D(6), E5, D(2), Fs5, D(1), E5, C5, D(6), B4, END
p_A4    .byte D(4), C5, D(2), B4, A4, D(6), G4, D(2), A4
        .byte D(4), Fs4, A4, D(8), B4, END
p_B1    .byte LEAD, D(8), E5, D(4), G5, E5
        .byte D(8), Fs5, D5, END
p_B2    .byte D(4), D5, Fs5, D(8), B5
        .byte G5, E5, END
p_B3    .byte D(4), E5, G5, C6, B5
        .byte D(8), A5, D(4), Fs5, D5, END
p_B4    .byte D(8), Ds5, Fs5
        .byte D(16), B5, END
p_A1x   .byte D(8), B5, D(4), G5, A5
        .byte D(6), B5, D(2), C6, D(4), B5, G5, END
p_A2x   .byte D(8), D6, D(4), B5, D6
        .byte D(12), A5, D(4), Fs5, END
p_A3x   .byte D(4), G5, A5, B5, E6
        .byte D(6), E6, D(2), Fs6, D(1), E6, C6, D(6), B5, END
p_A4x   .byte D(4), C6, D(2), B5, A5, D(6), G5, D(2), A5
        .byte D(4), Fs5, A5, SLIDE, 8, D(8), B5, END
; voice 2 echoes the high flute three rows behind, softer
p_flute .byte FLUTE, END
p_echoin .byte ECHO, D(3), OFF, END
p_A4echo .byte D(4), C6, D(2), B5, A5, D(6), G5, D(2), A5
        .byte D(4), Fs5, A5, SLIDE, 8, D(5), B5, END
; bridge: a low echo of the theme, then room to breathe
p_br1   .byte LEAD, D(8), B4, D(8), G4
        .byte D(16), REST, END
p_br2   .byte D(8), D5, D(8), A4
        .byte D(16), REST, END
p_br3   .byte D(4), G4, A4, B4, E5
        .byte D(16), REST, END
p_br4   .byte D(4), C5, D(2), B4, A4, D(6), G4, D(2), A4
        .byte D(4), Fs4, A4, D(8), B4, END

; wave programs -----------------------------------------------------------
wavetab .byte $08,0, HOLD,0
w_bass  .byte $11,12, $41,0, HOLD, 0
w_arp   .byte $41,0, HOLD, 0
w_pad   .byte $41,0, $41,12, $ff, w_pad-wavetab
; the flute's tongue: a frame of square before the triangle
w_flute .byte $41,0, $11,0, HOLD, 0
w_lead  .byte $21,0, $41,0, HOLD, 0
        .include "drums.s"

; arpeggios ---------------------------------------------------------------
arptab  .byte 0, $80
a_none  = arptab
a_min   .byte 0, 0, 3, 3, 7, 7, 12, 12, 7, 7, 3, 3, $80|(a_min-arptab)
a_maj   .byte 0, 0, 4, 4, 7, 7, 12, 12, 7, 7, 4, 4, $80|(a_maj-arptab)
a_m7    .byte 0, 0, 3, 3, 7, 7, 10, 10, $80|(a_m7-arptab)
a_m7u   .byte 0, 0, 3, 3, 7, 7, 10, 10, 7, 7, 3, 3, $80|(a_m7u-arptab)
a_maj7  .byte 0, 0, 4, 4, 7, 7, 11, 11, 7, 7, 4, 4, $80|(a_maj7-arptab)
a_dom7  .byte 0, 0, 4, 4, 7, 7, 10, 10, 7, 7, 4, 4, $80|(a_dom7-arptab)

; filter programs ---------------------------------------------------------
filtab  .byte 0, 0, 0
; low-pass on the bass that opens and closes, four bars a breath
f_open  .byte $90, $d4, $0c
f_openw .byte 127, $00, $60
        .byte 127, $00, $60
        .byte 127, $ff, $a0
        .byte 127, $ff, $a0
        .byte 0, f_openw-filtab, 0
; bridge: a band-pass that rises with each bar
f_bridge .byte $a0, $f4, $10
        .byte 100, $00, $90
        .byte 0, 0, 0

; notes ------------------------------------------------------------------
        .enc "ascii"
tune_notes
        .text "GLASS HARBOUR - E MINOR, FOR THE HOURS AFTER THE PARTY.", 13
        .text "THE BASS SITS IN A RESONANT LOW-PASS THAT OPENS AND CLOSES LIKE A", 13
        .text "TIDE; THE FLUTE CLIMBS AN OCTAVE WHEN THE SUN COMES UP.", 13
        .text 13
        .include "notes.s"
