; The text every tune carries after its data: the replay routine's card
; (a summary of its data format, for whoever rips the tune) and the
; composer's greetings. The tune's own notes come first, as tune_notes.
; QV_COMPOSER and QV_REPLAY are the handles from assets/credits.txt, given
; to the assembler by the build.

        .enc "ascii"
routine_card
        .text "REPLAY ROUTINE BY ", QV_REPLAY, " - MUSIC BY ", QV_COMPOSER, " - 2010", 13
        .text "CALL INIT ONCE, THEN PLAY ONCE A FRAME (50 HZ).", 13
        .text "THREE VOICES, EACH A LIST OF PATTERNS WITH TRANSPOSE AND REPEAT.", 13
        .text "PATTERN BYTES: 00-5F NOTE, 60-7F INSTRUMENT, 80-BF LENGTH IN ROWS,", 13
        .text "C0 REST, C1 LEGATO, C2 SLIDE, C3 FILTER, C4 TEMPO, C5 OFF, FF END.", 13
        .text "ORDER WORDS: PATTERN ADDRESS, 01XX TRANSPOSE, 02XX REPEAT, 03XX JUMP.", 13
        .text "INSTRUMENTS: ADSR, WAVE PROGRAM, ARPEGGIO, PULSE START/SWEEP/BOUNDS,", 13
        .text "VIBRATO DELAY/DEPTH/SPEED, GATE TIMER, FILTER PROGRAM, FLAGS.", 13
        .text "WAVE PROGRAMS: WAVEFORM + NOTE PAIRS, ONE A FRAME (BRIGHT TONE", 13
        .text "STARTS, DRUMS, SYNC AND RING SWEEPS), FE HOLD, FF JUMP.", 13
        .text "FILTER PROGRAMS: SET MODE/RESONANCE/ROUTING/CUTOFF, SWEEP, JUMP.", 13
        .text "EVERY NOTE GETS A HARD RESTART TWO FRAMES AHEAD UNLESS IT IS TIED", 13
        .text "OR ITS INSTRUMENT IS LEGATO (FLAG BIT 0).", 13
        .text "STATE LIVES AT $0200-$040F, POINTERS AT $FB-$FE.", 13
        .text 13
        .text QV_COMPOSER, " SENDS GREETINGS TO EVERYONE WHO KEEPS THE CHARTS ALIVE:", 13
        .text "THE QUORVELINE CREW, ALL SWAPPERS WHO STILL ANSWER LETTERS, THE", 13
        .text "PARTY ORGANISERS WHO LET THE COMPO RUN LATE, THE CODERS WHO TOLD ME", 13
        .text "THE PLAY CALL WAS TOO SLOW (IT IS FASTER NOW), AND ", QV_REPLAY, 13
        .text "FOR THE ROUTINE THAT MADE TWELVE TUNES IN ONE WINTER POSSIBLE.", 13
        .text "NO SAMPLES, NO DIGIS, JUST THREE OSCILLATORS AND A FILTER.", 13
        .text "IF YOU RIP THIS, KEEP THE CREDITS. IF YOU REMIX IT, SEND A COPY.", 13
        .text 0
