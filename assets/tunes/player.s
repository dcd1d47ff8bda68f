; Quillon's replay routine: three voices, each playing a list of patterns
; with transpose and repeat; instruments with ADSR, wave tables, arpeggio
; tables, delayed vibrato, pulse sweeps, slides, hard restart and gate-off
; timing; one shared filter program.
;
; A tune file sets LOAD (where it is assembled), VOLUME (0..15), SPEED1 and
; SPEED2 (frames a row, alternating: equal values play straight, different
; ones swing with SPEED1 on the beat, at least 3) and its instruments (a
; list of tuples, columns below); then it includes this file and gives:
;   order1..order3    order lists (words, see below)
;   wavetab           wave table: (waveform, note) byte pairs, starting with
;                     the silent pairs $08,0, HOLD,0
;   arptab            arpeggio table: semitone offsets, $80|index = jump,
;                     starting with 0, $80 (no arpeggio)
;   filtab            filter table: byte triples, starting with 0, 0, 0
; A pattern, an order list, the wave table and the arpeggio table hold at
; most 256 bytes each, the filter table 85 triples; notes above As7 play
; As7.
;
; Order list words: a pattern's address plays it; TR(n) sets the transpose
; for the following patterns; REP(n) plays the next pattern n+1 times;
; JUMP(label-orderN) continues at that entry (the loop point).
;
; Pattern bytes: C0..As7 a note (uses the current duration and instrument),
; I(n) select instrument n, D(n) note length n rows (1..64), REST gate off
; for the current duration, LEG the next note changes pitch without a new
; attack, SLIDE,s the next note glides there at s*4 frequency units a frame,
; FILT,f start filter program f (label-filtab), TEMPO,a,b set the two row
; speeds, OFF like REST but the voice falls silent at once (its wave program
; goes to the table's first, silent pair), END end of pattern.
;
; Instrument columns:
;   0 attack/decay  1 sustain/release  2 wave program (label-wavetab)
;   3 arpeggio (label-arptab)  4 pulse width /16 at note start ($10..$FF;
;   0 keeps the width and sweep of the note before)
;   5 pulse sweep per frame (signed)  6 lower and 7 upper sweep bound (high
;   byte of the width)  8 vibrato delay (frames)  9 vibrato depth (0 off, 1
;   widest .. 8)  10 vibrato half period (frames)  11 gate-off after n frames
;   (0 = hold)  12 filter program started by the note (0 = none)  13 flags:
;   bit 0 no hard restart
;
; Wave table pairs: a control value (gate bit included; the player clears it
; when the note is released) and a note: $00..$7F added to the note, $80|n
; plays absolute note n. A pair HOLD,0 keeps playing the pair before it; a
; pair $FF,label-wavetab jumps there. One pair a frame.
;
; Filter table triples: $80|mode, resonance<<4|routing, cutoff: set;
; n,hi,lo: sweep the cutoff by the signed 16-bit value hi:lo for n frames
; (n 1..127; 256 units are one step of register $16); 0,next,0: jump to
; triple next (0 = stop and hold).
;
; State: $0200-$040F ($040F counts the order-list jumps taken), zero page
; $FB-$FE. One play call costs at most about 640 instructions.

        .cpu "6502"

; plain ASCII for the texts a tune carries
        .enc "ascii"
        .cdef " ~", $20
        .enc "none"

SID     = $d400
ptr     = $fb
tmp     = $fd
tmp2    = $fe
HRTICK  = 1                     ; hard restart: gate off this many ticks ahead

; per-voice state, indexed by the voice's register offset 0, 7, 14
state   = $0200
v_ordlo = state + 0*16
v_ordhi = state + 1*16
v_ordpos = state + 2*16
v_rep   = state + 3*16
v_trans = state + 4*16
v_patlo = state + 5*16
v_pathi = state + 6*16
v_patpos = state + 7*16
v_rows  = state + 8*16
v_dur   = state + 9*16
v_ins   = state + 10*16
v_note  = state + 11*16
v_wpos  = state + 12*16
v_apos  = state + 13*16
v_pwlo  = state + 14*16
v_pwhi  = state + 15*16
v_pspd  = state + 16*16
v_vdel  = state + 17*16
v_vcnt  = state + 18*16
v_vdir  = state + 19*16
v_vofflo = state + 20*16
v_voffhi = state + 21*16
v_vdlo  = state + 22*16
v_vdhi  = state + 23*16
v_vact  = state + 24*16
v_gate  = state + 25*16
v_gmask = state + 26*16
v_nohr  = state + 27*16
v_porta = state + 28*16
v_cflo  = state + 29*16
v_cfhi  = state + 30*16
v_leg   = state + 31*16
g_tick  = state + 32*16
g_swing = g_tick + 1
g_newrow = g_tick + 2
g_speed = g_tick + 3            ; two bytes
f_pos   = g_tick + 5
f_cnt   = g_tick + 6
f_lo    = g_tick + 7
f_hi    = g_tick + 8
f_dlo   = g_tick + 9
f_dhi   = g_tick + 10
f_mode  = g_tick + 11
fl_lo   = g_tick + 12
fl_hi   = g_tick + 13
g_loops = g_tick + 15            ; order-list jumps taken so far ($040F)
STATESIZE = 32*16 + 16

; pattern and order list vocabulary
TR      .sfunction n, $0100 + (n & $ff)
REP     .sfunction n, $0200 + n
JUMP    .sfunction n, $0300 + n
D       .sfunction n, $80 + n - 1
I       .sfunction n, $60 + n
REST    = $c0
LEG     = $c1
SLIDE   = $c2
FILT    = $c3
TEMPO   = $c4
OFF     = $c5
END     = $ff
HOLD    = $fe                   ; wave table: keep playing the entry before

; notes C0 = 0 .. A#7 = 94; sharps written Cs, Ds, Fs, Gs, As
C0 = 0
Cs0 = 1
D0 = 2
Ds0 = 3
E0 = 4
F0 = 5
Fs0 = 6
G0 = 7
Gs0 = 8
A0 = 9
As0 = 10
B0 = 11
C1 = 12
Cs1 = 13
D1 = 14
Ds1 = 15
E1 = 16
F1 = 17
Fs1 = 18
G1 = 19
Gs1 = 20
A1 = 21
As1 = 22
B1 = 23
C2 = 24
Cs2 = 25
D2 = 26
Ds2 = 27
E2 = 28
F2 = 29
Fs2 = 30
G2 = 31
Gs2 = 32
A2 = 33
As2 = 34
B2 = 35
C3 = 36
Cs3 = 37
D3 = 38
Ds3 = 39
E3 = 40
F3 = 41
Fs3 = 42
G3 = 43
Gs3 = 44
A3 = 45
As3 = 46
B3 = 47
C4 = 48
Cs4 = 49
D4 = 50
Ds4 = 51
E4 = 52
F4 = 53
Fs4 = 54
G4 = 55
Gs4 = 56
A4 = 57
As4 = 58
B4 = 59
C5 = 60
Cs5 = 61
D5 = 62
Ds5 = 63
E5 = 64
F5 = 65
Fs5 = 66
G5 = 67
Gs5 = 68
A5 = 69
As5 = 70
B5 = 71
C6 = 72
Cs6 = 73
D6 = 74
Ds6 = 75
E6 = 76
F6 = 77
Fs6 = 78
G6 = 79
Gs6 = 80
A6 = 81
As6 = 82
B6 = 83
C7 = 84
Cs7 = 85
D7 = 86
Ds7 = 87
E7 = 88
F7 = 89
Fs7 = 90
G7 = 91
Gs7 = 92
A7 = 93
As7 = 94

        * = LOAD
        jmp init
        jmp play

; ---------------------------------------------------------------- init
init
        lda #0
        ldx #0
-       sta state,x
        sta state+$100,x
        sta state+$200,x
        inx
        bne -
        ldx #$18
-       sta SID,x               ; all voices released, filter off
        dex
        bpl -
        lda #VOLUME
        sta SID+$18
        lda #1                  ; so that the first row, on the beat, takes SPEED1
        sta g_swing
        lda #SPEED1
        sta g_speed
        lda #SPEED2
        sta g_speed+1
        ldx #14
-       lda orders_lo,x
        sta v_ordlo,x
        lda orders_hi,x
        sta v_ordhi,x
        lda #1
        sta v_rows,x
        lda #$fe
        sta v_gmask,x
        jsr nextpat
        txa
        sec
        sbc #7
        tax
        bcs -
        rts

orders_lo .byte <order1, 0,0,0,0,0,0, <order2, 0,0,0,0,0,0, <order3
orders_hi .byte >order1, 0,0,0,0,0,0, >order2, 0,0,0,0,0,0, >order3

; ---------------------------------------------------------------- play
play
        lda #0
        sta g_newrow
        lda g_tick
        bne +
        inc g_newrow
        lda g_swing
        eor #1
        sta g_swing
        tay
        lda g_speed,y
+       sec
        sbc #1
        sta g_tick
        ldx #0
        jsr voice
        ldx #7
        jsr voice
        ldx #14
        jsr voice
        jmp filter

; ---------------------------------------------------------------- voice
voice
        lda g_newrow
        beq hrtest
        dec v_rows,x
        bne hrtest
        jsr fetch
        jmp frame
hrtest  lda v_rows,x
        cmp #1
        bne gatetest
        lda g_tick
        cmp #HRTICK
        beq hrnow
        cmp #HRTICK+1
        bne gatetest
        ; a frame ahead of the hard restart: when the pattern ends here,
        ; take the next one from the order list now, which keeps the work
        ; of the next note's frame small
        lda v_patlo,x
        sta ptr
        lda v_pathi,x
        sta ptr+1
        ldy v_patpos,x
        lda (ptr),y
        cmp #END
        bne gatetest
        jsr nextpat
        lda #0
        sta v_patpos,x
        beq gatetest
hrnow   lda v_nohr,x
        bne gatetest
        lda #0                  ; hard restart: fastest release, gate off
        sta SID+5,x
        sta SID+6,x
        lda #$fe
        sta v_gmask,x
        bne frame
gatetest
        lda v_gate,x
        beq frame
        dec v_gate,x
        bne frame
        lda #$fe
        sta v_gmask,x

frame
        ; wave program
        ldy v_wpos,x
        lda wavetab,y
        cmp #HOLD
        bcc +
        bne wjump
        dey                     ; hold: play the entry before again
        dey
        lda wavetab,y
        jmp +
wjump   lda wavetab+1,y
        tay
        lda wavetab,y
+       and v_gmask,x
        sta tmp
        lda wavetab+1,y
        sta tmp2
        iny
        iny
        tya
        sta v_wpos,x
        lda tmp2
        bmi absnote
        ; arpeggio
        ldy v_apos,x
        bne +
        clc                     ; no arpeggio
        adc v_note,x
        jmp clamp
+       lda arptab,y
        bpl +
        and #$7f
        tay
        lda arptab,y
+       iny
        pha
        tya
        sta v_apos,x
        pla
        clc
        adc tmp2
        adc v_note,x
clamp   cmp #95
        bcc +
        lda #94
+       tay
        bpl getfreq
absnote and #$7f
        tay
getfreq lda freqlo,y
        sta tmp2
        lda freqhi,y
        ldy v_porta,x
        bne slide
        sta v_cfhi,x
        lda tmp2
        sta v_cflo,x
        lda v_cfhi,x
        jmp vib
slide   ; glide the current frequency towards the note's
        sta ptr+1               ; target high
        lda tmp2
        sec
        sbc v_cflo,x
        lda ptr+1
        sbc v_cfhi,x
        bcc slidedn
        lda v_porta,x           ; up
        asl
        asl
        clc
        adc v_cflo,x
        sta v_cflo,x
        lda v_cfhi,x
        adc #0
        sta v_cfhi,x
        lda tmp2
        cmp v_cflo,x
        lda ptr+1
        sbc v_cfhi,x
        bcs slided
        bcc slideend
slidedn lda v_porta,x
        asl
        asl
        sta tmp2+0
        lda v_cflo,x
        sec
        sbc tmp2
        sta v_cflo,x
        lda v_cfhi,x
        sbc #0
        sta v_cfhi,x
        ldy v_note,x            ; reached the target?
        lda freqlo,y
        cmp v_cflo,x
        lda freqhi,y
        sbc v_cfhi,x
        bcc slided
slideend
        ldy v_note,x            ; arrived: stop on the note
        lda freqlo,y
        sta v_cflo,x
        lda freqhi,y
        sta v_cfhi,x
        lda #0
        sta v_porta,x
slided  lda v_cfhi,x
        ldy v_cflo,x
        sty tmp2

vib     ; A = frequency high, tmp2 = low
        ldy v_vdel,x
        beq vibrun
        dec v_vdel,x
        bne freqout
        jsr vibstart
        lda v_cfhi,x
        jmp freqout
vibrun  ldy v_vact,x
        beq freqout
        ldy v_vdir,x
        bne vibdown
        lda v_vofflo,x
        clc
        adc v_vdlo,x
        sta v_vofflo,x
        lda v_voffhi,x
        adc v_vdhi,x
        jmp vibturn
vibdown lda v_vofflo,x
        sec
        sbc v_vdlo,x
        sta v_vofflo,x
        lda v_voffhi,x
        sbc v_vdhi,x
vibturn sta v_voffhi,x
        inc v_vcnt,x
        ldy v_ins,x
        lda v_vcnt,x
        cmp ins_vspd,y
        bcc +
        lda #0
        sta v_vcnt,x
        lda v_vdir,x
        eor #1
        sta v_vdir,x
+       lda tmp2
        clc
        adc v_vofflo,x
        sta tmp2
        lda v_cfhi,x
        adc v_voffhi,x
freqout sta SID+1,x
        lda tmp2
        sta SID+0,x

        ; pulse sweep
        lda v_pspd,x
        beq pwout
        bmi pwdown
        clc
        adc v_pwlo,x
        sta v_pwlo,x
        lda v_pwhi,x
        adc #0
        sta v_pwhi,x
        ldy v_ins,x
        cmp ins_phi,y
        bcc pwout
        bcs pwturn
pwdown  clc
        adc v_pwlo,x
        sta v_pwlo,x
        lda v_pwhi,x
        adc #$ff
        sta v_pwhi,x
        bmi pwzero              ; below zero: stop at zero and turn
        ldy v_ins,x
        cmp ins_plo,y
        bcs pwout
        bcc pwturn
pwzero  lda #0
        sta v_pwlo,x
        sta v_pwhi,x
pwturn  lda v_pspd,x
        eor #$ff
        clc
        adc #1
        sta v_pspd,x
pwout   lda v_pwlo,x
        sta SID+2,x
        lda v_pwhi,x
        sta SID+3,x
        lda tmp
        sta SID+4,x
        rts

; vibrato begins: step = (frequency of the next semitone - this one) >> depth
vibstart
        ldy v_ins,x
        lda ins_vdep,y
        sta v_vact,x
        beq vibnone
        sta ptr
        lda ins_vspd,y
        lsr
        sta v_vcnt,x
        lda #0
        sta v_vdir,x
        sta v_vofflo,x
        sta v_voffhi,x
        ldy v_note,x
        lda freqlo+1,y
        sec
        sbc freqlo,y
        sta v_vdlo,x
        lda freqhi+1,y
        sbc freqhi,y
-       lsr
        ror v_vdlo,x
        dec ptr
        bne -
        sta v_vdhi,x
vibnone rts

; ---------------------------------------------------------------- patterns
fetch   lda v_patlo,x
        sta ptr
        lda v_pathi,x
        sta ptr+1
        ldy v_patpos,x
fnext   lda (ptr),y
        iny
        cmp #$60
        bcs +
        jmp note
+       cmp #$c0
        bcs command
        cmp #$80
        bcs setdur
        and #$1f
        sta v_ins,x
        jmp fnext
command cmp #END
        beq patend
        cmp #REST
        beq rest
        cmp #LEG
        beq legato
        cmp #SLIDE
        beq slidecmd
        cmp #FILT
        beq filtcmd
        cmp #OFF
        beq off
        cmp #TEMPO
        bne fnext
        lda (ptr),y
        iny
        sta g_speed
        lda (ptr),y
        iny
        sta g_speed+1
        sty tmp2                ; the row that starts now has the new speed
        ldy g_swing
        lda g_speed,y
        sec
        sbc #1
        sta g_tick
        ldy tmp2
        jmp fnext
setdur  and #$3f
        clc
        adc #1
        sta v_dur,x
        jmp fnext
patend  jsr nextpat
        jmp fnext
legato  lda #0
        sta v_porta,x
        lda #1
        sta v_leg,x
        jmp fnext
slidecmd
        lda (ptr),y
        iny
        sta v_porta,x
        lda #1
        sta v_leg,x
        jmp fnext
filtcmd lda (ptr),y
        iny
        sta f_pos
        lda #0
        sta f_cnt
        jmp fnext
off     lda #0                  ; the silent wave entry every wave table starts with
        sta v_wpos,x
rest    tya
        sta v_patpos,x
        lda v_dur,x
        sta v_rows,x
        lda #$fe
        sta v_gmask,x
        lda #0
        sta v_nohr,x
        rts

note    clc
        adc v_trans,x
        sta v_note,x
        tya
        sta v_patpos,x
        lda v_dur,x
        sta v_rows,x
        lda (ptr),y             ; a slide or legato next: no hard restart
        ldy v_ins,x
        cmp #LEG
        beq +
        cmp #SLIDE
        beq +
        lda ins_flags,y
        and #1
+       sta v_nohr,x
        lda v_leg,x
        beq newnote
        lda #0
        sta v_leg,x
        rts
newnote lda ins_ad,y
        sta SID+5,x
        lda ins_sr,y
        sta SID+6,x
        lda ins_wave,y
        sta v_wpos,x
        lda ins_arp,y
        sta v_apos,x
        lda ins_pwhi,y
        beq +
        sta v_pwhi,x
        lda ins_pwlo,y
        sta v_pwlo,x
        lda ins_pspd,y
        sta v_pspd,x
+       lda ins_vdel,y
        sta v_vdel,x
        inc v_vdel,x
        lda ins_gate,y
        sta v_gate,x
        lda ins_filt,y
        beq +
        sta f_pos
        lda #0
        sta f_cnt
+       lda #$ff
        sta v_gmask,x
        lda #0
        sta v_vact,x
        sta v_porta,x
        rts

; next pattern from the order list; leaves ptr on the pattern and Y = 0
nextpat lda v_rep,x
        beq +
        dec v_rep,x
        jmp patptr
+       lda v_ordlo,x
        sta ptr
        lda v_ordhi,x
        sta ptr+1
        ldy v_ordpos,x
ordnext lda (ptr),y
        sta tmp2
        iny
        lda (ptr),y
        iny
        cmp #4
        bcs ordpat
        cmp #2
        beq ordrep
        bcs ordjump
        lda tmp2
        sta v_trans,x
        jmp ordnext
ordrep  lda tmp2
        sta v_rep,x
        jmp ordnext
ordjump inc g_loops
        ldy tmp2
        jmp ordnext
ordpat  sta v_pathi,x
        lda tmp2
        sta v_patlo,x
        tya
        sta v_ordpos,x
patptr  lda v_patlo,x
        sta ptr
        lda v_pathi,x
        sta ptr+1
        ldy #0
        rts

; ---------------------------------------------------------------- filter
filter  lda f_cnt
        beq fprog
        dec f_cnt
        lda f_lo
        clc
        adc f_dlo
        sta f_lo
        lda f_hi
        adc f_dhi
        sta f_hi
        jmp fout
fprog   ldy f_pos
        beq fout
        lda filtab,y
        beq fjump
        bmi fset
        sta f_cnt
        lda filtab+1,y
        sta f_dhi
        lda filtab+2,y
        sta f_dlo
        iny
        iny
        iny
        sty f_pos
        jmp filter
fset    and #$70
        sta f_mode
        lda filtab+1,y
        sta SID+$17
        lda filtab+2,y
        sta f_hi
        lda #0
        sta f_lo
        iny
        iny
        iny
        sty f_pos
        jmp fout
fjump   lda filtab+1,y
        sta f_pos
fout    lda f_hi
        sta SID+$16
        lda f_lo
        lsr
        lsr
        lsr
        lsr
        lsr
        sta SID+$15
        lda f_mode
        ora #VOLUME
        sta SID+$18
        rts

; ---------------------------------------------------------------- tables
; frequency of each note for this machine's oscillators
freqlo  .for _n = 0, _n < 96, _n += 1
_f      := 440.0 * 2**((_n-57)/12.0) * 268435456.0 / (359*44100)
        .byte <((_f > 65535) ? 65535 : round(_f))
        .endfor
freqhi  .for _n = 0, _n < 96, _n += 1
_f      := 440.0 * 2**((_n-57)/12.0) * 268435456.0 / (359*44100)
        .byte >((_f > 65535) ? 65535 : round(_f))
        .endfor

ins_ad   .byte instruments[:,0]
ins_sr   .byte instruments[:,1]
ins_wave .byte instruments[:,2] - wavetab
ins_arp  .byte instruments[:,3] - arptab
ins_pwlo .byte (instruments[:,4] << 4) & $ff
ins_pwhi .byte instruments[:,4] >> 4
ins_pspd .byte instruments[:,5] & $ff
ins_plo  .byte instruments[:,6]
ins_phi  .byte instruments[:,7]
ins_vdel .byte instruments[:,8]
ins_vdep .byte instruments[:,9]
ins_vspd .byte instruments[:,10]
ins_gate .byte instruments[:,11]
ins_filt .byte instruments[:,12]
ins_flags .byte instruments[:,13]
