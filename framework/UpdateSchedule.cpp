/*
 * Decides from day numbers whether to show the update prompt today and which next-check date to
 * store.
 */
#include "UpdateSchedule.h"

TUpdatePromptStep NextUpdatePromptStep(int today, bool never, int nextCheck, int days) {
    TUpdatePromptStep step;
    if (never) return step;
    const bool due = today >= nextCheck;
    if (due || nextCheck == NoNextCheck) {
        step.WriteNext = true;
        step.Next = today + days;
    }
    step.Prompt = due;
    return step;
}
