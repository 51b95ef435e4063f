// How the help window goes from topic to topic: the contents tree, the history of topics shown
// with the line each was left at, and the search of every topic for the keywords.
#include "HelpViewForm.h"

#include "classlib/Edits.h"
#include "classlib/Lists.h"
#include "classlib/StdCtrls.h"
#include "controls/DialogsEx.h"
#include "controls/TreeViewEx.h"
#include "foundation/LanguageConsts.h"
#include "framework/HelpExpand.h"
#include "framework/HelpTopics.h"
#include "framework/HelpViewRules.h"
#include "framework/HintHelpView.h"
#include "framework/Progress/ProgressUtils.h"

#include <cstdint>

namespace {

// The topic index is stored in the node's data pointer; TopicOf reverses it, and FindNodeByData in
// NavigateTo looks nodes up by the same encoding, so the two must stay in step.
void *TopicData(int topic) {
    return reinterpret_cast<void *>(static_cast<intptr_t>(topic));
}

int TopicOf(const TTreeNode *node) {
    return static_cast<int>(reinterpret_cast<intptr_t>(node->Data()));
}

} // namespace

// FBuildingTree stays set while nodes are cleared and added, so TreeChanged does not navigate
// meanwhile. Only the App topic's subtree is built, and with no App topic the tree stays empty.
// The root is then expanded and its image redone, because AddTopicNodes gave it the closed
// picture.
void THelpViewForm::BuildContents() {
    FBuildingTree = true;
    TTreeNodes &nodes = TreeViewEx1->Items();
    nodes.BeginUpdate();
    nodes.Clear();
    const int app = FindHelpTopic(L"App");
    if (app >= 0) {
        AddTopicNodes(nullptr, app);
        TTreeNode *root = nodes.GetFirstNode();
        root->SetExpanded(true);
        UpdateNodeImage(root);
    }
    nodes.EndUpdate();
    FBuildingTree = false;
}

// Depth first: all of a node's children are added before its image is chosen, so Count() already
// tells a leaf from a folder.
void THelpViewForm::AddTopicNodes(TTreeNode *parent, int topic) {
    TTreeNode *node =
        TreeViewEx1->Items().AddChild(parent, GetHelpTopicTitle(topic), TopicData(topic));
    std::vector<int> children;
    GetHelpTopicChildren(topic, children);
    for (int child : children)
        AddTopicNodes(node, child);
    UpdateNodeImage(node);
}

void THelpViewForm::UpdateNodeImage(TTreeNode *node) {
    const int image = node->Count() == 0 ? FImageTopic
                      : node->Expanded() ? FImageOpen
                                         : FImageClosed;
    node->SetImageIndex(image);
    node->SetSelectedIndex(image);
}

void THelpViewForm::TreeChanged(TTreeNode *node) {
    if (FBuildingTree) return;
    NavigateTo(node ? GetHelpTopicName(TopicOf(node)) : L"App", false, false, -1);
}

void THelpViewForm::NavigateTo(const std::wstring &name, bool selectInTree, bool force,
                               int scrollPos) {
    // An unknown name shows App instead. When the topic is already current and Force is off,
    // nothing is reloaded or added to the history, but the tree selection below still runs. The
    // scroll position of the topic being left is stored before the context changes.
    const std::wstring topic = FindHelpTopic(name) >= 0 ? name : L"App";
    if (force || !SameHelpName(topic, HintHelpView1->CurrentContext())) {
        RememberScrollPos();
        HintHelpView1->SetCurrentContext(topic);
        HintHelpView1->SetDisplayHint(ExpandHelpText(topic, GetHelpTopicText(topic)));
        if (scrollPos != -1) HintHelpView1->ScrollTo(scrollPos);
        FHistory.Add(topic);
    }
    if (!selectInTree) return;
    // Selecting the node makes the tree report a change; TreeChanged then calls NavigateTo with
    // the topic just shown, which, when the names match, finds it current and does nothing.
    if (TTreeNode *node = TreeViewEx1->FindNodeByData(TopicData(FindHelpTopic(topic)))) {
        node->SetSelected(true);
        node->SetExpanded(true);
        UpdateNodeImage(node);
    }
}

void THelpViewForm::RememberScrollPos() {
    if (!HintHelpView1->CurrentContext().empty())
        FHistory.RememberScrollPos(HintHelpView1->CurrentContext(), HintHelpView1->GetScrollPos());
}

void THelpViewForm::ShowHistoryEntry(const THelpHistoryEntry &entry) {
    NavigateTo(entry.Topic, true, false, entry.ScrollPos);
}

void THelpViewForm::GoBackInHistory() {
    if (!FHistory.CanBack()) return;
    // The line of the topic being left is stored before Back moves the history, so going forward
    // again returns to it.
    RememberScrollPos();
    ShowHistoryEntry(FHistory.Back());
}

void THelpViewForm::GoForwardInHistory() {
    if (!FHistory.CanForward()) return;
    RememberScrollPos();
    ShowHistoryEntry(FHistory.Forward());
}

void THelpViewForm::FindTopics() {
    // Text of blanks alone gives no words: no search runs, the earlier results stay in the list,
    // and the no-topics message is shown.
    FSearchWords = SplitSearchWords(SearchKeywordsEdit->Text());
    const bool found = !FSearchWords.empty() && SearchTopics();
    SelectLabel->SetEnabled(ListBox1->Items().Count() > 0);
    if (FReleasePending) {
        ReleaseIfPending(); // a new request took the help's place meanwhile
        return;
    }
    if (found) {
        ListBox1->SetItemIndex(0);
        return;
    }
    // FMessageBoxOpen marks the box's nested loop so a request made meanwhile only sets a pending
    // release; the flag is cleared and the release carried out on the normal and the exception
    // path alike.
    FMessageBoxOpen = true;
    try {
        ShowInformationEx(GetLocalizedText(NoTopicsFoundText), mdfOwnerIsActiveWindow);
    } catch (...) {
        FMessageBoxOpen = false;
        ReleaseIfPending();
        throw;
    }
    FMessageBoxOpen = false;
    ReleaseIfPending();
}

// Every topic of the contents, in the order shown, rendered as the view shows it: those holding
// every word make the list. True when the list is not empty or the user cancelled.
bool THelpViewForm::SearchTopics() {
    ListBox1->Items().Clear();
    FFoundTopics.clear();
    FSearching = true;
    // finish runs on both the normal and the exception path, so the progress dialog ends and
    // FSearching is cleared whichever way the loop leaves.
    auto finish = [this] {
        ProgressDialog1->EndProgress();
        FSearching = false;
    };
    ProgressDialog1->BeginProgress();
    try {
        // GetNext walks the tree depth first, so results come in contents order; a false Step
        // stops the walk with the results so far. FFoundTopics grows in step with the list, so
        // list line i is topic FFoundTopics[i].
        for (TTreeNode *node = TreeViewEx1->Items().GetFirstNode(); node; node = node->GetNext()) {
            if (!ProgressDialog1->Step(node->Text())) break;
            const std::wstring name = GetHelpTopicName(TopicOf(node));
            if (HintHelpView1->TextContainsAll(ExpandHelpText(name, GetHelpTopicText(name)),
                                               FSearchWords)) {
                ListBox1->Items().Add(node->Text());
                FFoundTopics.push_back(TopicOf(node));
            }
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return ListBox1->Items().Count() > 0 || ProgressDialog1->Cancelled();
}

void THelpViewForm::ShowFoundTopic() {
    const int index = ListBox1->ItemIndex();
    // No selection (-1) or a line beyond the found topics does nothing. The words are highlighted
    // after NavigateTo, so they mark the text now displayed, even when the topic was already
    // shown.
    if (index < 0 || index >= static_cast<int>(FFoundTopics.size())) return;
    NavigateTo(GetHelpTopicName(FFoundTopics[static_cast<size_t>(index)]), true, false, -1);
    HintHelpView1->HighlightWords(FSearchWords);
}
