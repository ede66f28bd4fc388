/*
 * Creates dialogs from templates and keeps them in a stack whose front is current. A request by
 * kind goes through GetDialog, which builds the object, and then ShowDialog, which applies the
 * policy to the dialog in front, records the new one and shows it. Closing runs the other way:
 * Dialog::Close raises onDialogClosed, OnOneDialogClosed removes the dialog from the stack, and
 * the one below is shown again with SHOW_PREVIOUS. The stack holds references that can go empty
 * when a scene takes its dialogs away, so they are pruned after a close and after a scene load.
 */
#include "game/ui/DialogController.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"
#include "game/ui/OkDialog.h"
#include "game/ui/YesNoDialog.h"

#include <algorithm>

namespace game {

namespace {

using Self = DialogController;

// The casts pick one overload for each bound entry. The bound names ShowYesNoDialog and
// ShowOkDialog lead to ShowQuestion and ShowMessage, which take no callbacks.
const auto registration =
    engine::Register<DialogController>("DialogController")
        .Field("current", &Self::current)
        .Field("baseDialogs", &Self::baseDialogs)
        .Method("ShowDialog", static_cast<void (Self::*)(int)>(&Self::ShowDialog))
        .Method("ShowDialog",
                static_cast<void (Self::*)(DialogType, DialogShow)>(&Self::ShowDialog))
        .Method("ShowYesNoDialog", &Self::ShowQuestion)
        .Method("ShowOkDialog", &Self::ShowMessage)
        .Method("CloseCurrentDialog", &Self::CloseCurrentDialog)
        .Method("CloseDialog", &Self::CloseDialog)
        .Method("IsDialogShowing", static_cast<bool (Self::*)() const>(&Self::IsDialogShowing))
        .Method("IsDialogShowing",
                static_cast<bool (Self::*)(DialogType) const>(&Self::IsDialogShowing))
        .Signal("onDialogsOpened", &Self::onDialogsOpened)
        .Signal("onDialogsClosed", &Self::onDialogsClosed);

// A template may leave out a label: an empty holder, or one without a Text, is skipped without an
// error.
void SetLabel(const engine::Ref<engine::Object>& holder, const std::string& text) {
    if (!holder) {
        return;
    }
    if (auto* label = holder->GetComponent<engine::Text>()) {
        label->SetText(text);
    }
}

// OVER_CURRENT is the upper bound, so a policy numbered above it is refused until this test is
// changed too.
bool IsPolicy(DialogShow policy) {
    const int value = static_cast<int>(policy);
    return value >= 0 && value <= static_cast<int>(DialogShow::OVER_CURRENT);
}

} // namespace

void DialogController::Awake() {
    instance = this;
    sceneLoaded = engine::SceneManager::SceneLoaded().Connect(
        this, [this](const engine::Scene&, engine::LoadSceneMode) { OnSceneLoaded(); });
}

void DialogController::OnDestroy() {
    sceneLoaded.Disconnect();
}

// The kind, template and root are checked before anything is instantiated, so those failures leave
// no object behind. The range test has to come first because the kind then indexes baseDialogs.
Dialog* DialogController::GetDialog(DialogType kind) {
    const int index = static_cast<int>(kind);
    if (!IsDialogType(index)) {
        engine::Log::Error("DialogController: there is no dialog kind " + std::to_string(index));
        return nullptr;
    }
    const engine::TemplateRef& templ = baseDialogs[kind];
    if (!templ) {
        engine::Log::Error("DialogController: dialog kind " + std::string(DialogTypeName(kind)) +
                           " has no template");
        return nullptr;
    }
    engine::Object* root = FindDialogRoot();
    if (!root) {
        engine::Log::Error("DialogController: scene " + engine::SceneManager::ActiveSceneName() +
                           " has no object tagged " + dialogRootTag + " to hold a " +
                           std::string(DialogTypeName(kind)) + " dialog");
        return nullptr;
    }
    engine::Object* object = engine::Instantiate(templ.name, root);
    if (!object) {
        return nullptr;
    }
    auto* dialog = object->GetComponent<Dialog>();
    if (!dialog) {
        engine::Log::Error("DialogController: template " + templ.name + " carries no Dialog");
        // The copy already sits under the dialog root, so it is removed rather than left there
        // with nothing to close it.
        engine::Destroy(object);
        return nullptr;
    }
    object->rect.scale = {1, 1};
    object->rect.position = {0, 0};
    // Overrides whatever kind the template was saved with; CloseDialog and IsDialogShowing compare
    // this field.
    dialog->dialogType = kind;
    return dialog;
}

void DialogController::ShowDialog(int kind) {
    if (!IsDialogType(kind)) {
        engine::Log::Error("DialogController.ShowDialog: there is no dialog kind " +
                           std::to_string(kind));
        return;
    }
    ShowDialog(static_cast<DialogType>(kind), DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
}

void DialogController::ShowDialog(DialogType kind, DialogShow policy) {
    if (!IsPolicy(policy)) {
        engine::Log::Error("DialogController.ShowDialog: there is no show policy " +
                           std::to_string(static_cast<int>(policy)));
        return;
    }
    if (Dialog* dialog = GetDialog(kind)) {
        ShowDialog(dialog, policy);
    }
}

// Takes charge of the dialog passed in: it either becomes current or, under
// DONT_SHOW_IF_OTHERS_SHOWING with another dialog in front, is destroyed. Callers should not use
// the pointer afterwards. In that refused case onDialogsOpened is not raised.
void DialogController::ShowDialog(Dialog* dialog, DialogShow policy) {
    if (!dialog) {
        engine::Log::Error("DialogController.ShowDialog: no dialog to show");
        return;
    }
    if (Dialog* shown = current.Get()) {
        switch (policy) {
        case DialogShow::STACK:
            // Hide raises no signal, so the dialog keeps its place in the stack. With A open and B
            // shown this way the stack is A, B, and closing B brings A back.
            shown->Hide();
            break;
        case DialogShow::REPLACE_CURRENT:
            // Its close runs OnOneDialogClosed before returning: the stack is popped and the
            // dialog below, if any, comes back.
            shown->Close();
            break;
        case DialogShow::DONT_SHOW_IF_OTHERS_SHOWING:
            engine::Destroy(&dialog->GetObject());
            return;
        case DialogShow::SHOW_PREVIOUS:
        case DialogShow::OVER_CURRENT:
            break;
        }
    }
    // Must follow the switch, because a Close there resets current and may set it to the dialog
    // below.
    current = dialog;
    // A dialog coming back is already in the stack and still connected. Adding it again would
    // leave a second entry and run the close handler twice.
    if (policy != DialogShow::SHOW_PREVIOUS) {
        dialog->onDialogOpened.Connect(this, [this](Dialog& d) { OnOneDialogOpened(d); }).Release();
        dialog->onDialogClosed.Connect(this, [this](Dialog& d) { OnOneDialogClosed(d); }).Release();
        dialogs.emplace_back(dialog);
    }
    dialog->Show();
    if (onDialogsOpened.ListenerCount() > 0) {
        onDialogsOpened.Raise();
    }
}

void DialogController::ShowYesNoDialog(const std::string& title, const std::string& content,
                                       std::function<void()> onYes, std::function<void()> onNo,
                                       DialogShow policy) {
    Dialog* dialog = GetDialog(DialogType::YesNo);
    if (!dialog) {
        return;
    }
    // GetDialog only guarantees some Dialog; the template decides the actual type, so it is tested
    // before the labels and callbacks are touched.
    auto* question = dynamic_cast<YesNoDialog*>(dialog);
    if (!question) {
        engine::Log::Error(
            "DialogController.ShowYesNoDialog: the YesNo template is not a YesNoDialog");
        engine::Destroy(&dialog->GetObject());
        return;
    }
    // Text and callbacks are set before ShowDialog, which may open the dialog at once or destroy
    // it.
    SetLabel(question->title, title);
    SetLabel(question->message, content);
    question->onYesClick = std::move(onYes);
    question->onNoClick = std::move(onNo);
    ShowDialog(question, policy);
}

void DialogController::ShowOkDialog(const std::string& title, const std::string& content,
                                    std::function<void()> onOk, DialogShow policy) {
    Dialog* dialog = GetDialog(DialogType::Ok);
    if (!dialog) {
        return;
    }
    auto* notice = dynamic_cast<OkDialog*>(dialog);
    if (!notice) {
        engine::Log::Error("DialogController.ShowOkDialog: the Ok template is not an OkDialog");
        engine::Destroy(&dialog->GetObject());
        return;
    }
    SetLabel(notice->title, title);
    SetLabel(notice->message, content);
    notice->onOkClick = std::move(onOk);
    ShowDialog(notice, policy);
}

void DialogController::ShowQuestion(const std::string& title, const std::string& content,
                                    DialogShow policy) {
    ShowYesNoDialog(title, content, nullptr, nullptr, policy);
}

void DialogController::ShowMessage(const std::string& title, const std::string& content,
                                   DialogShow policy) {
    ShowOkDialog(title, content, nullptr, policy);
}

void DialogController::CloseCurrentDialog() {
    if (Dialog* shown = current.Get()) {
        shown->Close();
    }
}

// Looks only at the front dialog; one of this kind lower in the stack stays open.
void DialogController::CloseDialog(DialogType kind) {
    if (Dialog* shown = current.Get(); shown && shown->dialogType == kind) {
        shown->Close();
    }
}

bool DialogController::IsDialogShowing() const {
    return current.Get() != nullptr;
}

bool DialogController::IsDialogShowing(DialogType kind) const {
    const Dialog* shown = current.Get();
    return shown && shown->dialogType == kind;
}

// Dialogs hidden by STACK are inactive and do not count, while one left visible under an
// OVER_CURRENT dialog does. A dialog playing its hiding animation has already left the stack, so
// it does not count either.
bool DialogController::IsAnyDialogShown() const {
    for (const auto& ref : dialogs) {
        if (const Dialog* dialog = ref.Get(); dialog && dialog->GetObject().ActiveInHierarchy()) {
            return true;
        }
    }
    return false;
}

bool DialogController::AnyDialogShown() {
    const DialogController* controller = instance.Get();
    return controller && controller->IsAnyDialogShown();
}

// Nothing to do here, since ShowDialog has updated current and the stack before the dialog opens.
void DialogController::OnOneDialogOpened(Dialog&) {}

// Runs inside Dialog::Close, so the stack is up to date when Close returns, even if the hiding
// animation is still playing.
void DialogController::OnOneDialogClosed(Dialog& dialog) {
    if (&dialog != current.Get()) {
        // A dialog below the current one closed by itself (the back key closes every active
        // dialog). It leaves the stack now: left there, it would be shown again while being
        // destroyed and the stack would never become empty, keeping the overlay on.
        const std::size_t before = dialogs.size();
        std::erase(dialogs, engine::Ref<Dialog>(&dialog));
        std::erase_if(dialogs, [](const engine::Ref<Dialog>& d) { return !d; });
        // The size comparison keeps onDialogsClosed for the call that really emptied the stack.
        // With A under B, A closing first leaves B and raises nothing; B's own close raises it
        // later.
        if (dialogs.size() != before && dialogs.empty() && onDialogsClosed.ListenerCount() > 0) {
            onDialogsClosed.Raise();
        }
        return;
    }
    // Cleared before any signal, so a listener of onDialogsClosed finds no dialog in front and can
    // show a new one without a policy acting on the closing one.
    current.Reset();
    // The current dialog is the top of the stack; it is taken out by identity all the same.
    const auto top = std::find(dialogs.rbegin(), dialogs.rend(), engine::Ref<Dialog>(&dialog));
    if (top != dialogs.rend()) {
        // A reverse iterator's base lies one element further on, hence the step. For a stack A, B
        // with top at B, top.base() is the end and next(top).base() is B.
        dialogs.erase(std::next(top).base());
    }
    // Drops empty references so that back() below is a live dialog.
    std::erase_if(dialogs, [](const engine::Ref<Dialog>& d) { return !d; });
    if (dialogs.empty()) {
        if (onDialogsClosed.ListenerCount() > 0) {
            onDialogsClosed.Raise();
        }
        return;
    }
    ShowDialog(dialogs.back().Get(), DialogShow::SHOW_PREVIOUS);
}

std::vector<Dialog*> DialogController::Stack() const {
    std::vector<Dialog*> live;
    for (const auto& ref : dialogs) {
        if (Dialog* dialog = ref.Get()) {
            live.push_back(dialog);
        }
    }
    return live;
}

// An unchanged size means no stacked dialog was lost, so nothing is raised, also when the stack
// was empty before. If A survives and the current B is gone, the size falls from 2 to 1 and A is
// shown again; if both are gone, onDialogsClosed is raised.
void DialogController::OnSceneLoaded() {
    const std::size_t before = dialogs.size();
    std::erase_if(dialogs, [](const engine::Ref<Dialog>& d) { return !d; });
    if (!current) {
        current.Reset();
    }
    if (dialogs.size() == before) {
        return;
    }
    if (dialogs.empty()) {
        if (onDialogsClosed.ListenerCount() > 0) {
            onDialogsClosed.Raise();
        }
    } else if (!current) {
        ShowDialog(dialogs.back().Get(), DialogShow::SHOW_PREVIOUS);
    }
}

// Looked up for each new dialog instead of being cached, because the root belongs to the scene and
// this controller outlives scene loads.
engine::Object* DialogController::FindDialogRoot() const {
    return engine::Engine::Get().FindWithTag(dialogRootTag);
}

} // namespace game
