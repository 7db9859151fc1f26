#include "platform/ui/panels.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

std::function<std::optional<QString>(const Panels::Request&)>& testAnswerer() {
    static std::function<std::optional<QString>(const Panels::Request&)> answerer;
    return answerer;
}

// Qt has no mode for "one existing file or folder": in ExistingFile mode, Open
// on a folder enters it. Here Open chooses a selected or typed folder; a double
// click still enters it, and ".." still goes up.
class FileOrFolderDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        const QStringList files = selectedFiles();
        const auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const bool goesUp = name && name->text() == QLatin1String("..");
        if (files.size() == 1 && !goesUp && QFileInfo(files.first()).isDir()) {
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }
};

// The dialog belongs to the window, so it outlives whatever view asked for it,
// and deletes itself once answered.
QFileDialog* prepared(QFileDialog* dialog) {
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setWindowModality(dialog->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog;
}

void openDialog(QFileDialog* dialog, Panels::PathAnswer done) {
    auto answered = std::make_shared<bool>(false);
    const QString start = dialog->directory().absolutePath();
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, start, done, answered](int result) {
        if (*answered)
            return;
        *answered = true;
        const QStringList files = dialog->selectedFiles();
        // Qt makes the next panel where this one was left before moving it to
        // its own folder; left where it began, that move adds no way Back.
        dialog->setDirectory(start);
        if (result == QDialog::Accepted && !files.isEmpty())
            done(files.first());
        else
            done(std::nullopt);
    });
    dialog->open();
}

QMessageBox* makeAlert(QWidget* window, const QString& message, const QString& informative) {
    auto* box = new QMessageBox(window);
    box->setTextFormat(Qt::PlainText);
    box->setText(message);
    box->setInformativeText(informative);
    box->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Informative text is a separate label that QMessageBox treats as rich text
    // when it looks like markup; file names come from disk.
    for (auto* label : box->findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    return box;
}

} // namespace

void Panels::chooseExisting(QWidget* window, Choose what, PathAnswer done) {
    if (auto& answer = testAnswerer()) {
        done(answer(
            {what == Choose::folder ? Request::Kind::chooseFolder : Request::Kind::chooseFileOrFolder, {}, {}, {}}));
        return;
    }
    // Made at the home, where the user's folders are: a panel moved there after
    // opening elsewhere (where the program was started) would offer Back to it.
    const QString home = QDir::homePath();
    QFileDialog* dialog = prepared(what == Choose::folder ? new QFileDialog(window, QString(), home)
                                                          : new FileOrFolderDialog(window, QString(), home));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (what == Choose::folder) {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly, true);
    } else {
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    // Most of what a user asks to keep lives in hidden folders (~/.cache/…,
    // ~/.npm); hidden, they could be neither picked nor typed.
    dialog->setFilter(dialog->filter() | QDir::Hidden);
    openDialog(dialog, std::move(done));
}

void Panels::chooseSaveLocation(QWidget* window, const QString& defaultName, const QString& folder, PathAnswer done) {
    if (auto& answer = testAnswerer()) {
        done(answer({Request::Kind::save, defaultName, folder, {}}));
        return;
    }
    // Made in `folder`, so Back has nowhere to go when it opens.
    QFileDialog* dialog = prepared(new QFileDialog(window, QString(), folder));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->selectFile(defaultName);
    openDialog(dialog, std::move(done));
}

void Panels::showAlert(QWidget* window, const QString& message, const QString& informative, const QString& details,
                       std::function<void()> done) {
    if (auto& answer = testAnswerer()) {
        answer({Request::Kind::alert, message, informative, details});
        if (done)
            done();
        return;
    }
    QMessageBox* box = makeAlert(window, message, informative);
    box->setStandardButtons(QMessageBox::Ok);
    if (!details.isEmpty())
        box->setDetailedText(details);
    QObject::connect(box, &QMessageBox::finished, box, [done](int) {
        if (done)
            done();
    });
    box->open();
}

void Panels::confirm(QWidget* window, const QString& message, const QString& informative, const QString& confirmTitle,
                     std::function<void(bool)> done) {
    if (auto& answer = testAnswerer()) {
        done(answer({Request::Kind::confirm, message, informative, {}}).has_value());
        return;
    }
    QMessageBox* box = makeAlert(window, message, informative);
    QPushButton* yes = box->addButton(confirmTitle, QMessageBox::AcceptRole);
    box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(yes);
    QObject::connect(box, &QMessageBox::finished, box, [box, yes, done](int) { done(box->clickedButton() == yes); });
    box->open();
}

void Panels::setTestAnswerer(std::function<std::optional<QString>(const Request&)> answer) {
    testAnswerer() = std::move(answer);
}
