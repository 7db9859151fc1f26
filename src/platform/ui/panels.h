#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// Open and save panels and alerts: window-modal, opened without blocking (the
// answer arrives through a callback, never from a nested event loop), plain
// text. Tests install an answerer instead of showing anything.
namespace Panels {

using PathAnswer = std::function<void(const std::optional<QString>& path)>;

enum class Choose { folder, fileOrFolder };

// Asks for one existing item; `done` runs once with its path, or nothing on Cancel.
void chooseExisting(QWidget* window, Choose what, PathAnswer done);

// Asks where to save, preset to `defaultName` in `folder`; `done` runs once with
// the chosen path, or nothing on Cancel.
void chooseSaveLocation(QWidget* window, const QString& defaultName, const QString& folder, PathAnswer done);

// An alert with one OK button; `done` (may be empty) runs once when it closes.
// Non-empty `details` are shown on request, below the alert.
void showAlert(QWidget* window, const QString& message, const QString& informative, const QString& details = {},
               std::function<void()> done = {});

// An alert that asks before something happens: `done` runs once with true when
// the user chose `confirmTitle`, false for Cancel.
void confirm(QWidget* window, const QString& message, const QString& informative, const QString& confirmTitle,
             std::function<void(bool confirmed)> done);

// ---- For tests ----
// What a panel would have been asked, and the answer to give at once.
struct Request {
    enum class Kind { chooseFolder, chooseFileOrFolder, save, alert, confirm } kind;
    QString text;        // the alert's message, or the save panel's default name
    QString informative; // the alert's informative text, or the save panel's folder
    QString details;     // the alert's details
};
// Replaces every panel and alert: `answer` gets the request and returns the path
// to answer with (panels), or a non-empty value to confirm (confirm alerts).
// An empty function restores the real panels.
void setTestAnswerer(std::function<std::optional<QString>(const Request&)> answer);

} // namespace Panels
