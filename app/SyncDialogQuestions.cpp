/*
 * Puts each sync question in its window: a warning always counts as acknowledged, the adjustment
 * dialog gives its own answer, and any other kind returns false.
 */
#include "SyncDialogQuestions.h"

#include "app/AdjustResultsDialog.h"
#include "controls/DialogsEx.h"

bool AskInWindow(TSyncQuestion &question) {
    switch (question.Kind) {
    case TSyncQuestion::Warning:
        ShowWarningEx(question.Text, question.ForceForeground ? mdfForceForeground : 0);
        return true;
    case TSyncQuestion::Adjustment:
        return ShowAdjustResults(question.CustomOffset, question.Reason, question.NeedAdjust,
                                 question.IsSntp, question.Inaccuracy);
    }
    return false;
}
