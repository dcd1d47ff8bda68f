; Tune 8: "Midnight Loader" by Brakkus. C minor (written in B minor and
; transposed by the order lists), fast arpeggios over a
; half-time beat. Voice 1 the arpeggio chords in a resonant low-pass that
; keeps moving, voice 2 the lead, voice 3 bass and drums.
LOAD    = $1000
VOLUME  = 10
SPEED1  = 4
SPEED2  = 4

; instruments ------------------------------------------------------------
;                AD   SR   wave     arp     pw   sweep lo   hi   vdel vdep vspd gate filt  flags
instruments := []
instruments ..= [($08, $a9, w_bass,  a_none, $80, $08,  $05, $0b, 0,   0,   0,   0,   0,    0)] ; 0 bass
instruments ..= [($08, $00, w_kick,  a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 1 kick (drum)
instruments ..= [($07, $00, w_snare, a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 2 snare (drum)
instruments ..= [($02, $00, w_hat,   a_none, $80, $00,  $01, $0f, 0,   0,   0,   0,   0,    0)] ; 3 hat (drum)
instruments ..= [($00, $86, w_arp,   a_min,  $40, $10,  $04, $0c, 0,   0,   0,   0,   0,    1)] ; 4 minor arp
instruments ..= [($00, $86, w_arp,   a_maj,  $40, $10,  $04, $0c, 0,   0,   0,   0,   0,    1)] ; 5 major arp
instruments ..= [($09, $a9, w_lead,  a_none, $80, $10,  $04, $0c, 16,  3,   4,   0,   0,    0)] ; 6 lead (melody)
instruments ..= [($0a, $a9, w_saw,   a_none, $00, $00,  $03, $0c, 12,  3,   3,   0,   0,    0)] ; 7 saw lead (melody)
instruments ..= [($00, $86, w_arp,   a_m7,   $40, $10,  $04, $0c, 0,   0,   0,   0,   0,    1)] ; 8 minor seventh arp
instruments ..= [($00, $86, w_arp,   a_dom7, $40, $10,  $04, $0c, 0,   0,   0,   0,   0,    1)] ; 9 seventh arp
BASS = I(0)
KICK = I(1)
SNARE = I(2)
HAT = I(3)
ARPm = I(4)
ARPM = I(5)
LEAD = I(6)
SAW = I(7)
ARPm7 = I(8)
ARP7 = I(9)

        .include "player.s"

; order lists -----------------------------------------------------------
; intro 7, A 16 (Cm Fm7 Gm7 Bb), B 16 (Fm7 Ab Bb7 G7),
; A 16, break 8, B 8; then the whole tune again
bA      = [TR(1), REP(1), p_b, TR(-6), REP(1), p_b, TR(-4), REP(1), p_b, TR(-1), p_b, p_bfill]
bB      = [TR(-6), REP(1), p_b, TR(-3), REP(1), p_b, TR(-1), REP(1), p_b, TR(-4), p_b, p_bfill]
bK      = [TR(1), REP(1), p_bk, TR(-6), REP(1), p_bk, TR(-4), REP(1), p_bk, TR(-1), REP(1), p_bk]
bI      = [TR(1), REP(1), p_bk, TR(-6), REP(1), p_bk, TR(-4), REP(1), p_bk, TR(-1), p_bk]
order3  .word bI
main3   .word bA, bA, bB, bB, bA, bA, bK, bB
        .word JUMP(0)

cA      = [TR(1), p_m, TR(-6), p_m7, TR(-4), p_m7, TR(-1), p_M]
cB      = [TR(-6), p_m7, TR(-3), p_M, TR(-1), p_7, TR(-4), p_7]
order1  .word p_filt, TR(1), p_m, TR(-6), p_m7, TR(-4), p_m7, TR(-1), p_M1
main1   .word p_filt, cA, cA, cB, cB, cA, cA, p_brk, cA, p_filt, cB
        .word JUMP(0)

order2  .word p_sil4, p_sil3
main2   .word p_lead, TR(1), p_A1, p_A2, p_A3, p_A4
        .word p_saw, TR(-11), p_A1, p_A2, p_A3, p_A4x
        .word p_lead, p_B1, p_B2, p_B3, p_B4
        .word p_saw, p_B1, p_B2, p_B3, p_B4x
        .word p_lead, TR(1), p_A1, p_A2, p_A3, p_A4
        .word p_saw, TR(-11), p_A1, p_A2, p_A3y, p_A4y
        .word TR(1), p_K1, p_K2
        .word p_lead, TR(-11), p_B1, p_B2, p_B3y, p_B4y
        .word JUMP(0)

; patterns: 16 rows a bar ------------------------------------------------
p_sil4  .byte D(8), REST, D(56), OFF, END
p_sil3  .byte D(8), REST, D(40), OFF, END
p_lead  .byte LEAD, END
p_saw   .byte SAW, END
p_filt  .byte FILT, f_arp-filtab, END
p_brk   .byte FILT, f_brk-filtab, END
p_b     .byte KICK, D(2), C4, BASS, B1, B1, B2, SNARE, D(4), C4, BASS, D(2), B1, B2, END
p_bfill .byte KICK, D(2), C4, BASS, B1, SNARE, D(1), C4, C4, KICK, D(2), C4, SNARE, D(1), C4, C4, C4, C4, KICK, D(2), C4, SNARE, C4, END
p_bk    .byte BASS, D(2), B1, B1, HAT, C4, BASS, B2, B1, HAT, C4, BASS, B1, HAT, C4, END

; chords on B, two bars each
p_m     .byte ARPm, D(32), B3, END
p_M     .byte ARPM, D(32), B3, END
p_M1    .byte ARPM, D(16), B3, END
p_m7    .byte ARPm7, D(32), B3, END
p_7     .byte ARP7, D(32), B3, END

; lead: a chord (two bars) a pattern
p_A1    .byte D(8), Fs5, D(4), D5, B4, Cs5, D5, D(8), Fs5, END
p_A2    .byte D(8), G5, D(4), Fs5, D(2), E5, Fs5, D(4), D5, E5, D(8), B4, END
p_A3    .byte D(8), A5, D(4), Fs5, D5, E5, Fs5, D(8), A5, END
p_A4    .byte D(8), Cs6, D(4), B5, A5, D(12), E5, D(4), Cs5, END
p_A4x   .byte D(8), Cs6, D(4), B5, A5, D(8), E6, D(2), Cs6, A5, Fs5, E5, END
p_B1    .byte D(4), G5, B5, D(8), E6, D(4), D6, B5, D(8), G5, END
p_B2    .byte D(4), B5, D6, D(8), G6, D(4), Fs6, D6, D(8), B5, END
p_B3    .byte D(4), Cs6, E6, D(8), A6, D(4), G6, E6, D(8), Cs6, END
p_B4    .byte D(8), As5, Cs6, D(16), Fs6, END
p_B4x   .byte D(8), As5, Cs6, D(12), Fs6, D(4), SLIDE, 40, Fs5, END

; the last A and B end another way; in the break the saw sings low
p_A3y   .byte D(4), A5, Cs6, D(8), E6, D(4), D6, Cs6, D(8), A5, END
p_A4y   .byte D(8), Cs6, D(4), E6, Fs6, D(12), E6, D(4), Cs6, END
p_B3y   .byte D(4), E6, Cs6, D(8), A5, D(4), B5, Cs6, D(8), E6, END
p_B4y   .byte D(8), As5, Cs6, E6, Cs6, END
p_K1    .byte D(16), B4, D(4), D5, Fs5, E5, D5, D(16), G4, D(8), E4, Fs4, END
p_K2    .byte D(16), Fs4, D(4), A4, E5, D(2), D5, Cs5, D(4), A4, D(16), E5, D(8), Cs5, A4, END

; wave programs -----------------------------------------------------------
wavetab .byte $08,0, HOLD,0
w_bass  .byte $21,12, $41,0, HOLD, 0
w_arp   .byte $41,0, $41,12, HOLD, 0
w_lead  .byte $21,0, $41,0, HOLD, 0
w_saw   .byte $21,0, HOLD, 0
        .include "drums.s"

; arpeggios ---------------------------------------------------------------
arptab  .byte 0, $80
a_none  = arptab
a_min   .byte 0, 3, 7, 12, 15, 12, 7, 3, $80|(a_min-arptab)
a_maj   .byte 0, 4, 7, 12, 16, 12, 7, 4, $80|(a_maj-arptab)
a_m7    .byte 0, 3, 7, 10, 12, 10, 7, 3, $80|(a_m7-arptab)
a_dom7  .byte 0, 4, 7, 10, 12, 10, 7, 4, $80|(a_dom7-arptab)

; filter programs ---------------------------------------------------------
filtab  .byte 0, 0, 0
; the arpeggios' resonant low-pass never rests: it climbs for a bar and a
; half and drops back in a beat
f_arp   .byte $90, $b1, $20
f_arpw  .byte 96, $00, $55
        .byte 24, $fe, $ac
        .byte 0, f_arpw-filtab, 0
; the break: a notch that climbs through the arpeggios and drops back
f_brk   .byte $d0, $81, $10
        .byte 120, $00, $80
        .byte 120, $00, $80
        .byte 0, 0, 0

; notes ------------------------------------------------------------------
        .enc "ascii"
tune_notes
        .text "MIDNIGHT LOADER - C MINOR, FAST ARPEGGIOS OVER A HALF-TIME BEAT.", 13
        .text "FIVE-NOTE CHORDS UP AND DOWN AT FIFTY STEPS A SECOND IN A FILTER", 13
        .text "THAT NEVER RESTS, FOR WAITING ON A LONG LOAD AT MIDNIGHT.", 13
        .text 13
        .include "notes.s"
