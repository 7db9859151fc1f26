#include "ui/sheets/sheet_helpers.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Duskmere");
    QApplication::setOrganizationName("Duskmere");
    QApplication::setWindowIcon(applicationArtworkIcon());
    QLabel label("Duskmere");
    label.setTextFormat(Qt::PlainText);
    label.setAlignment(Qt::AlignCenter);
    label.resize(1280, 800);
    label.show();
    return app.exec();
}
