; Tune 1: "Charts Ignition" by Brakkus. A minor, 167 bpm with a light shuffle,
; driving.
; Voice 1 bass and drums, voice 2 chord arpeggios through a swept filter,
; voice 3 the lead; in the break the two upper voices change places.
LOAD    = $0c00
VOLUME  = 9
SPEED1  = 5
SPEED2  = 4

; instruments ------------------------------------------------------------
;                AD   SR   wave     arp     pw   sweep lo   hi   vdel vdep vspd gate filt  flags
instruments := []
instruments ..= [($08, $a9, w_bass,  a_none, $80, $10,  $05, $0b, 0,   0,   0,   0,   0,    0)] ; 0 bass
instruments ..= [($08, $00, w_kick,  a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 1 kick (drum)
instruments ..= [($06, $00, w_snare, a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 2 snare (drum)
instruments ..= [($03, $00, w_hat,   a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 3 hat (drum)
instruments ..= [($00, $b6, w_arp,   a_min,  $70, $10,  $04, $0c, 0,   0,   0,   0,   0,    0)] ; 4 minor arp
instruments ..= [($00, $b6, w_arp,   a_maj,  $70, $10,  $04, $0c, 0,   0,   0,   0,   0,    0)] ; 5 major arp
instruments ..= [($09, $a9, w_lead,  a_none, $78, $08,  $04, $0c, 14,  3,   3,   0,   0,    0)] ; 6 lead (melody)
instruments ..= [($0a, $89, w_lead2, a_none, $00, $00,  $03, $0c, 10,  3,   3,   0,   0,    0)] ; 7 saw lead (melody)
instruments ..= [($00, $b6, w_arp,   a_m7,   $70, $10,  $04, $0c, 0,   0,   0,   0,   0,    0)] ; 8 minor seventh arp
instruments ..= [($00, $b6, w_arp,   a_maj7, $70, $10,  $04, $0c, 0,   0,   0,   0,   0,    0)] ; 9 major seventh arp
instruments ..= [($00, $b6, w_arp,   a_dom7, $70, $10,  $04, $0c, 0,   0,   0,   0,   0,    0)] ; 10 dominant seventh arp
instruments ..= [($00, $b6, w_arp,   a_hdim, $70, $10,  $04, $0c, 0,   0,   0,   0,   0,    0)] ; 11 half-diminished arp
BASS = I(0)
KICK = I(1)
SNARE = I(2)
HAT = I(3)
ARPMIN = I(4)
ARPMAJ = I(5)
LEAD = I(6)
LEAD2 = I(7)
ARPm7 = I(8)
ARPM7 = I(9)
ARP7 = I(10)
ARPo7 = I(11)

        .include "player.s"

; order lists -----------------------------------------------------------
; 4 bars intro, then the loop: A (8), A with the saw (8), B (8), C on
; sevenths (8), break (4, the melody on voice 2 and the chords on voice 3),
; A (8), C (8), B (8), each of the last three ending another way, the bass
; alone (4)
bassA   = [TR(0), p_bassA, TR(0), p_bassAfill]
bassA2  = [TR(0), p_bass, TR(-4), p_bass, TR(3), p_bass, TR(-2), p_bass]
bassA2f = [TR(0), p_bass, TR(-4), p_bass, TR(3), p_bass, TR(-5), p_bassfill]
bassB   = [TR(-4), p_bass, TR(-2), p_bass, TR(-5), p_bass, TR(0), p_bass]
bassBf  = [TR(-4), p_bass, TR(-2), p_bass, TR(3), p_bass, TR(-5), p_bassfill]
bassC   = [TR(5), p_bass, TR(-2), p_bass, TR(3), p_bass, TR(-4), p_bass]
bassCf  = [TR(2), p_bass, TR(-5), p_bass, TR(0), p_bass, TR(-5), p_bassfill]
bassK   = [TR(0), p_break_b, TR(-4), p_break_b, TR(3), p_break_b, TR(-5), p_break_b]
order1  .word TR(0), REP(3), p_intro_b
loop1   .word bassA, bassA2, bassA2f, bassB, bassBf, bassC, bassCf
        .word bassK
        .word bassA, bassC, bassCf, bassB, bassBf
        .word TR(0), REP(3), p_intro_b
        .word JUMP(loop1-order1)

order2  .word p_arpintro
loop2   .word REP(1), p_chords
        .word REP(1), p_chords
        .word p_chordsB
        .word p_chordsC
        .word p_echo, p_echo2
        .word REP(1), p_chords
        .word p_chordsC
        .word p_chordsB
        .word p_arpintro
        .word JUMP(loop2-order2)

order3  .word REP(3), p_silent
loop3   .word p_leadA1, p_leadA2, p_leadA3, p_leadA4
        .word p_leadA1x, p_leadA2x, p_leadA3x, p_leadA4x
        .word p_leadB1, p_leadB2, p_leadB3, p_leadB4
        .word p_leadC1, p_leadC2, p_leadC3, p_leadC4
        .word p_chordsbreak
        .word p_leadA1x, p_leadA2x, p_leadA3y, p_leadA4y
        .word p_leadC1, p_leadC2, p_leadC3, p_leadC4y
        .word p_leadB1, p_leadB2, p_leadB3, p_leadB4y
        .word REP(3), p_silent
        .word JUMP(loop3-order3)

; patterns: 16 rows a bar ------------------------------------------------
p_silent .byte D(4), REST, D(12), OFF, END
; intro: the bass alone on A, the hat counting in
p_intro_b .byte BASS, D(2), A1, HAT, C4, BASS, A1, HAT, C4, BASS, A2, HAT, C4, BASS, A1, HAT, C4, END
; four bars: A minor, F, C, G
p_bassA .byte KICK, D(2), C4, BASS, D(1), A1, A1, SNARE, D(2), C4, BASS, D(1), A2, A1
        .byte KICK, D(2), C4, BASS, D(1), A1, E2, SNARE, D(2), C4, BASS, D(1), G2, A2
        .byte KICK, D(2), C4, BASS, D(1), F1, F1, SNARE, D(2), C4, BASS, D(1), F2, F1
        .byte KICK, D(2), C4, BASS, D(1), F1, C2, SNARE, D(2), C4, BASS, D(1), Ds2, F2
        .byte KICK, D(2), C4, BASS, D(1), C2, C2, SNARE, D(2), C4, BASS, D(1), C3, C2
        .byte KICK, D(2), C4, BASS, D(1), C2, G2, SNARE, D(2), C4, BASS, D(1), As2, C3
        .byte KICK, D(2), C4, BASS, D(1), G1, G1, SNARE, D(2), C4, BASS, D(1), G2, G1
        .byte KICK, D(2), C4, BASS, D(1), G1, D2, SNARE, D(2), C4, BASS, D(1), F2, B1, END
; the same four bars, a snare run into the next
p_bassAfill .byte KICK, D(2), C4, BASS, D(1), A1, A1, SNARE, D(2), C4, BASS, D(1), A2, A1
        .byte KICK, D(2), C4, BASS, D(1), A1, E2, SNARE, D(2), C4, BASS, D(1), G2, A2
        .byte KICK, D(2), C4, BASS, D(1), F1, F1, SNARE, D(2), C4, BASS, D(1), F2, F1
        .byte KICK, D(2), C4, BASS, D(1), F1, C2, SNARE, D(2), C4, BASS, D(1), Ds2, F2
        .byte KICK, D(2), C4, BASS, D(1), C2, C2, SNARE, D(2), C4, BASS, D(1), C3, C2
        .byte KICK, D(2), C4, BASS, D(1), C2, G2, SNARE, D(2), C4, BASS, D(1), As2, C3
        .byte KICK, D(2), C4, BASS, D(1), G1, G1, SNARE, D(2), C4, BASS, D(1), G2, G1
        .byte KICK, D(2), C4, BASS, D(1), G1, SNARE, C4, KICK, C4, SNARE, C4, C4, C4, END
; one bar on the root A1, transposed by the order list
p_bass  .byte KICK, D(2), C4, BASS, D(1), A1, A1, SNARE, D(2), C4, BASS, D(1), A2, A1
        .byte KICK, D(2), C4, BASS, D(1), A1, E2, SNARE, D(2), C4, BASS, D(1), G2, A2, END
p_bassfill .byte KICK, D(2), C4, BASS, D(1), A1, A1, SNARE, D(2), C4, BASS, D(1), A2, A1
        .byte SNARE, D(1), C4, C4, KICK, C4, SNARE, C4, C4, KICK, C4, SNARE, C4, C4, END
p_break_b .byte BASS, D(4), A1, D(2), A2, D(6), A1, D(4), E2, END

; chords: A minor, F, C, G (and the B section: F G Em Am F G C E)
p_arpintro .byte FILT, f_arp-filtab, ARPMIN, D(16), A3, ARPMAJ, F3, C4, G3, END
p_chords .byte ARPMIN, D(6), A3, D(2), A3, D(4), A3, A3
        .byte ARPMAJ, D(6), F3, D(2), F3, D(4), F3, F3
        .byte ARPMAJ, D(6), C4, D(2), C4, D(4), C4, C4
        .byte ARPMAJ, D(6), G3, D(2), G3, D(4), G3, D(2), G3, G3, END
p_chordsB .byte ARPMAJ, D(6), F3, D(2), F3, D(4), F3, F3
        .byte ARPMAJ, D(6), G3, D(2), G3, D(4), G3, G3
        .byte ARPMIN, D(6), E3, D(2), E3, D(4), E3, E3
        .byte ARPMIN, D(6), A3, D(2), A3, D(4), A3, D(2), A3, A3
        .byte ARPMAJ, D(6), F3, D(2), F3, D(4), F3, F3
        .byte ARPMAJ, D(6), G3, D(2), G3, D(4), G3, G3
        .byte ARPMAJ, D(6), C4, D(2), C4, D(4), C4, C4
        .byte ARPMAJ, D(6), E3, D(2), E3, D(4), E3, D(2), E3, E3, END
; C: Dm7 G7 Cmaj7 Fmaj7 Bm7b5 E7 Am E7, in a longer cell
p_chordsC .byte ARPm7, D(6), D4, D4, D(4), D4, ARP7, D(6), G3, G3, D(4), G3
        .byte ARPM7, D(6), C4, C4, D(4), C4, ARPM7, D(6), F3, F3, D(4), F3
        .byte ARPo7, D(6), B3, B3, D(4), B3, ARP7, D(6), E3, E3, D(4), E3
        .byte ARPMIN, D(6), A3, A3, D(4), A3, ARP7, D(4), E3, E3, E3, D(2), E3, E3, END
; the break on voice 3: Am F C E, a band-pass opening from dark
p_chordsbreak .byte FILT, f_break-filtab, ARPMIN, D(16), A3, ARPMAJ, F3, C4, E3
        .byte FILT, f_arp-filtab, END

; lead, two bars a pattern
p_leadA1 .byte LEAD, D(4), E5, D(2), D5, C5, B4, C5, D(4), A4
        .byte D(2), A4, C5, D(4), F5, D(2), E5, D5, D(4), C5, END
p_leadA2 .byte D(2), G4, C5, D(4), E5, G5, D(2), E5, C5
        .byte D(6), D5, D(2), B4, D(4), G4, D5, END
p_leadA3 .byte D(4), E5, A5, D(2), G5, E5, C5, D5
        .byte D(6), F5, D(2), E5, D(4), D5, C5, END
p_leadA4 .byte D(2), E5, G5, D(4), C6, D(2), B5, G5, D(4), E5
        .byte B4, D5, D(8), G5, END
; the same melody with the saw lead, an octave higher in places
p_leadA1x .byte LEAD2, D(4), E5, D(2), D5, C5, B4, C5, D(4), A4
        .byte D(2), A4, C5, D(4), F5, D(2), E5, D5, D(4), C5, END
p_leadA2x .byte D(2), G4, C5, D(4), E5, G5, D(2), E5, C5
        .byte D(6), D5, D(2), B4, D(4), G4, SLIDE, 20, D(4), D5, END
p_leadA3x .byte D(4), E5, A5, D(2), G5, E5, C5, D5
        .byte D(6), F5, D(2), E5, D(4), D5, C5, END
p_leadA4x .byte D(2), E5, G5, D(4), C6, D(2), B5, G5, D(4), E5
        .byte B4, D5, D(6), G5, D(2), SLIDE, 30, A5, END
p_leadB1 .byte LEAD, D(6), A5, D(2), G5, D(4), F5, E5
        .byte D(6), D5, D(2), E5, D(8), G5, END
p_leadB2 .byte D(4), B4, E5, G5, B5
        .byte D(8), A5, D(4), E5, C5, END
p_leadB3 .byte D(4), F5, A5, C6, A5
        .byte D(6), B5, D(2), A5, D(4), G5, D5, END
p_leadB4 .byte D(4), E5, G5, D(8), C6
        .byte D(4), B5, Gs5, E5, D5, END
; C: over the sevenths, a line that falls with the fifths
p_leadC1 .byte LEAD, D(4), A5, F5, D(2), E5, D5, D(4), C5
        .byte D(6), B4, D(2), D5, D(4), F5, G5, END
p_leadC2 .byte D(8), E5, D(4), G5, B5
        .byte D(6), A5, D(2), G5, D(4), E5, C5, END
p_leadC3 .byte D(4), D5, F5, A5, D(2), G5, F5
        .byte D(6), Gs5, D(2), E5, D(4), D5, B4, END
p_leadC4 .byte D(8), C5, D(4), E5, A5
        .byte D(4), Gs5, D(2), B5, A5, D(4), Gs5, E5, END
; the last time round each section ends another way
p_leadA3y .byte D(4), E5, A5, D(2), C6, B5, A5, G5
        .byte D(6), F5, D(2), E5, D5, E5, D(4), C5, END
p_leadA4y .byte D(2), E5, G5, D(4), C6, D(2), D6, B5, D(4), G5
        .byte D(2), A5, B5, D(4), D5, D(8), G5, END
p_leadC4y .byte D(4), C5, E5, A5, C6
        .byte B5, Gs5, D(8), E5, END
p_leadB4y .byte D(2), E5, G5, C6, G5, D(8), D6
        .byte D(4), B5, Gs5, D(8), B4, END
; break, on voice 2: an echo of the first phrase
p_echo  .byte LEAD2, D(4), E5, D(2), D5, C5, D(8), A4, D(16), REST, END
p_echo2 .byte D(4), E5, D(2), D5, C5, D(4), G4, D(2), A4, B4, D(16), REST, END

; wave programs -----------------------------------------------------------
wavetab .byte $08,0, HOLD,0
w_bass  .byte $21,12, $41,0, HOLD, 0
w_arp   .byte $41,0, HOLD, 0
w_lead  .byte $21,0, $41,0, $41,0, HOLD, 0
w_lead2 .byte $21,12, $21,0, HOLD, 0
        .include "drums.s"

; arpeggios ---------------------------------------------------------------
arptab  .byte 0, $80
a_none  = arptab
a_min   .byte 0, 0, 3, 3, 7, 7, $80|(a_min-arptab)
a_maj   .byte 0, 0, 4, 4, 7, 7, $80|(a_maj-arptab)
a_m7    .byte 0, 3, 7, 10, $80|(a_m7-arptab)
a_maj7  .byte 0, 4, 7, 11, $80|(a_maj7-arptab)
a_dom7  .byte 0, 4, 7, 10, $80|(a_dom7-arptab)
a_hdim  .byte 0, 3, 6, 10, $80|(a_hdim-arptab)

; filter programs ---------------------------------------------------------
filtab  .byte 0, 0, 0
; low-pass on the chords, sweeping slowly up and down
f_arp   .byte $90, $a2, $18
f_arpw  .byte 100, $00, $a0
        .byte 100, $ff, $60
        .byte 0, f_arpw-filtab, 0
; break: band-pass opening from dark
f_break .byte $a0, $c4, $08
        .byte 100, $00, $60
        .byte 100, $00, $60
        .byte 0, 0, 0

; notes ------------------------------------------------------------------
        .enc "ascii"
tune_notes
        .text "CHARTS IGNITION - THE OPENER OF THE MAGAZINE, IN A MINOR.", 13
        .text "A BASS THAT WILL NOT SIT STILL, CHORDS BREATHING THROUGH THE FILTER,", 13
        .text "A LEAD THAT SLIDES INTO ITS LAST NOTE. 167 BPM, NO BRAKES.", 13
        .text 13
        .include "notes.s"
