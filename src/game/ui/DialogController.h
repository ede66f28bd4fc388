#pragma once

#include "engine/Component.h"
#include "engine/Service.h"
#include "engine/Signal.h"
#include "game/ui/Dialog.h"
#include "game/ui/DialogShow.h"
#include "game/ui/DialogTemplates.h"
#include "game/ui/DialogType.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Creates dialogs by kind under the scene's "DialogRoot", applies the show policy to the
// dialog in front, and keeps the stack of open dialogs so that closing the top one brings
// back the one below. onDialogsOpened is raised after every show, onDialogsClosed when the
// stack becomes empty. It lives on the service holder; dialogs live in their scene, so after
// every scene load it forgets the dialogs that went with the old scene.
class DialogController : public engine::Component, public engine::Service<DialogController> {
public:
    static constexpr const char* dialogRootTag = "DialogRoot";

    engine::Ref<Dialog> current;
    DialogTemplates baseDialogs;
    engine::Signal<DialogController> onDialogsOpened;
    engine::Signal<DialogController> onDialogsClosed;
    std::vector<engine::Ref<Dialog>> dialogs; // the stack, bottom first

    void Awake() override;
    void OnDestroy() override;

    // A new dialog of that kind, not yet shown; null with an error line when the kind has no
    // template or the scene has no "DialogRoot".
    Dialog* GetDialog(DialogType kind);
    void ShowDialog(int kind); // DONT_SHOW_IF_OTHERS_SHOWING
    void ShowDialog(DialogType kind, DialogShow policy);
    void ShowDialog(Dialog* dialog, DialogShow policy);
    void ShowYesNoDialog(const std::string& title, const std::string& content,
                         std::function<void()> onYes, std::function<void()> onNo,
                         DialogShow policy);
    void ShowOkDialog(const std::string& title, const std::string& content,
                      std::function<void()> onOk, DialogShow policy);
    // The bindable forms (content, scripts), without callbacks.
    void ShowQuestion(const std::string& title, const std::string& content, DialogShow policy);
    void ShowMessage(const std::string& title, const std::string& content, DialogShow policy);
    void CloseCurrentDialog();
    void CloseDialog(DialogType kind);
    bool IsDialogShowing() const;
    bool IsDialogShowing(DialogType kind) const;
    // Whether any dialog of the stack is on screen, not only the current one: the back key
    // closes every active dialog that allows it, so a screen asks this before it answers the key.
    bool IsAnyDialogShown() const;
    // The same question asked of the scene's controller; false where there is none.
    static bool AnyDialogShown();
    void OnOneDialogOpened(Dialog& dialog);
    void OnOneDialogClosed(Dialog& dialog);

    // The live dialogs of the stack, bottom first.
    std::vector<Dialog*> Stack() const;

private:
    void OnSceneLoaded();
    engine::Object* FindDialogRoot() const;
    engine::Connection sceneLoaded;
};

} // namespace game
