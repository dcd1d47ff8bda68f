; Drum wave programs most of the tunes share, included inside a tune's wave
; table. Each ends on the test bit with the gate held, so the voice decays
; to silence instead of hissing on at the release floor.

; kick: a click of noise, then a pulse that falls from C4 to F2
w_kick  .byte $81,$80|C7, $41,$80|C4, $41,$80|Gs3, $41,$80|E3, $41,$80|C3
        .byte $41,$80|A2, $41,$80|G2, $41,$80|F2, $41,$80|E2, $41,$80|D2
        .byte $09,$80|C2, HOLD, 0
; snare: noise, two falling pulse frames for the body, then noise
w_snare .byte $81,$80|D7, $41,$80|As4, $41,$80|F4, $81,$80|B6, $81,$80|A6
        .byte $81,$80|G6, $81,$80|G6, $81,$80|Fs6, $81,$80|F6
        .byte $09,$80|F6, HOLD, 0
; closed hi-hat
w_hat   .byte $81,$80|As7, $81,$80|As7, $09,$80|As7, HOLD, 0
; open hi-hat
w_ohat  .byte $81,$80|A7, $81,$80|A7, $81,$80|A7, $81,$80|A7, $81,$80|A7
        .byte $81,$80|A7, $09,$80|A7, HOLD, 0
; tom: noise click, then a triangle that falls
w_tom   .byte $81,$80|C6, $11,$80|G3, $11,$80|F3, $11,$80|Ds3, $11,$80|D3
        .byte $11,$80|C3, $11,$80|As2, $11,$80|A2, $11,$80|G2, HOLD, 0
