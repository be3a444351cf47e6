#pragma once

// Inside the species judge's member functions, which hold `bool ok`, `void* sink` and
// `FaultSink report`: a rule broken. With no sink the first ends the judging; with one, judging
// goes on while the sink wants more.
#define SPECIES_FAULT(rule, back)                                   \
    do {                                                            \
        if (sink == nullptr) return false;                          \
        ok = false;                                                 \
        if (!report(sink, SlotFault{(rule), (back)})) return false; \
    } while (false)

// A helper's faults, already told to the sink, end the judging when there is none.
#define SPECIES_FAULTS_FROM(call)              \
    do {                                       \
        if (!(call)) {                         \
            if (sink == nullptr) return false; \
            ok = false;                        \
        }                                      \
    } while (false)
