// Renders every sheet, in both appearances, over a 1280 x 800 stand-in of the
// main window into PNG files, for a person to look at.
//   duskmere_sheet_gallery <output folder>

#include "app/app_state.h"
#include "app/settings_store.h"
#include "support/seeded_home.h"
#include "support/shot_folder.h"
#include "support/temp_home.h"
#include "ui/sheets/onboarding_controller.h"
#include "ui/sheets/settings_controller.h"
#include "ui/sheets/settings_tab.h"
#include "ui/sheets/sheet_helpers.h"
#include "ui/sheets/sheet_presenter.h"
#include "ui/theme/controls.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextStream>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

using testing_support::suffix;

// Output folder shared by every shot; main opens it before the first save.
testing_support::ShotFolder g_shots;

// Enough of a main window to judge the scrim and the shadow against: a glass
// shell, a sidebar of rows and a content panel with a card and some text.
View* makeHost() {
    // The caller owns the host. Every widget below is parented to it, so deleting the host frees
    // the whole scene.
    auto* host = new View();
    host->resize(1280, 800);
    // A fresh host is built for each render, after the appearance is set, so this background is
    // resolved for that render's appearance.
    host->setLayerBackground(DynamicColor(QColor(0xE4, 0xEA, 0xF0), QColor(0x1B, 0x22, 0x2A)));
    const QList<AppScreen> screens = {AppScreen::overview,   AppScreen::clean, AppScreen::storageMap,
                                      AppScreen::largeFiles, AppScreen::apps,  AppScreen::builders,
                                      AppScreen::history};
    // Sidebar rows start at y 64 and step 36 pixels, so the seventh row starts at 280. Each row
    // has a 24-pixel badge, with its label at x 54.
    int y = 64;
    for (AppScreen screen : screens) {
        auto* badge = new IconBadgeView(host);
        badge->setScreen(screen);
        badge->setSymbol(SFSymbol::forScreen(screen));
        badge->setGeometry(20, y, 24, 24);
        TextLabel* name = makeLabel(rawValue(screen), 13, FontWeight::medium, Theme::Colors::text());
        name->setParent(host);
        name->setGeometry(54, y + 3, 150, 18);
        y += 36;
    }
    auto* panel = new View(host);
    Theme::applyContentPanelStyle(panel);
    // The panel fills the space right of the sidebar with a 12-pixel margin: 232 + 1036 + 12 =
    // 1280 and 12 + 776 + 12 = 800.
    panel->setGeometry(232, 12, 1036, 776);
    TextLabel* title = makeLabel(QStringLiteral("Overview"), 22, FontWeight::bold, QColor(0xF2, 0xF5, 0xF8));
    title->setParent(panel);
    title->setGeometry(28, 24, 400, 28);
    auto* card = new CardView(panel);
    card->setGeometry(28, 76, 980, 260);
    auto* bead = new LiquidGlassBeadView(card);
    bead->setGeometry(40, 60, 140, 140);
    TextLabel* big = makeLabel(QStringLiteral("12.4 GB can be cleaned"), 28, FontWeight::bold, Theme::Colors::text());
    big->setParent(card);
    big->setGeometry(220, 90, 600, 36);
    PillButton* clean = makeAccentButton(QStringLiteral("Clean Up"));
    clean->setParent(card);
    // The button is sized by its own size hint and sits below the headline.
    clean->setGeometry(QRect(QPoint(220, 150), clean->sizeHint()));
    for (int i = 0; i < 3; ++i) {
        auto* tile = new CardView(panel);
        // Three 316-wide tiles, 332 apart, leave 16-pixel gaps. The last ends at 28 + 664 + 316 =
        // 1008, the card's right edge.
        tile->setGeometry(28 + i * 332, 360, 316, 180);
    }
    return host;
}

// Shows one sheet over a fresh host, lets `prepare` act on it, and saves it.
void render(Appearance appearance, const QString& name, AppState& state,
            const std::function<void(SheetPresenter&)>& present,
            const std::function<void(QWidget* sheet)>& prepare = {}) {
    // The appearance is set before makeHost(), so every colour the host and sheet resolve follows
    // it.
    Theme::setApplicationAppearance(appearance);
    std::unique_ptr<View> host(makeHost());
    host->show();
    // The presenter lives for this render only. It is declared after the host, so it is destroyed
    // first.
    SheetPresenter presenter(host.get(), state);
    present(presenter);
    // prepare runs only when one was passed and a sheet is showing. It gets that sheet to change
    // its page, switches or scrolling before the shot.
    if (prepare && presenter.current())
        prepare(presenter.current());
    // The name gets the appearance suffix, so the dark and light passes save separate files.
    g_shots.save(host.get(), name + "_" + suffix(appearance));
    presenter.dismissCurrent();
    // Lets the dismissal run to the end while the host still exists.
    QApplication::processEvents();
}

LargeFileItem file(const QString& name, const QString& folder, qint64 bytes, const QString& age) {
    LargeFileItem item;
    item.name = name;
    item.path = folder;
    // fullPath joins folder and name with a slash; the folder is kept as given, tilde included.
    item.fullPath = folder + "/" + name;
    item.bytes = bytes;
    item.ageLabel = age;
    item.kind = QStringLiteral("Movie");
    return item;
}

void renderAll(Appearance appearance, AppState& state) {
    // The stored appearance matches the one rendered. Protected paths start empty, so the first
    // settings shots show an empty list.
    const QString stored = appearance == Appearance::dark ? "dark" : "light";
    SettingsStore::update([&](AppSettings& s) {
        s.appearance = stored;
        s.protectedPaths.clear();
    });

    render(appearance, "onboarding_welcome", state, [](SheetPresenter& p) { p.present(SheetKind::onboarding); });
    render(
        appearance, "onboarding_access", state, [](SheetPresenter& p) { p.present(SheetKind::onboarding); },
        [](QWidget* sheet) { static_cast<OnboardingController*>(sheet)->showNextPage(); });
    render(
        appearance, "onboarding_access_on", state, [](SheetPresenter& p) { p.present(SheetKind::onboarding); },
        [](QWidget* sheet) {
            auto* onboarding = static_cast<OnboardingController*>(sheet);
            // The opener is replaced with one that only returns false. Full disk access is then
            // marked allowed and its switch turned on.
            onboarding->setSettingsOpener([](const QString&) { return false; });
            onboarding->showNextPage();
            onboarding->setFdaAllowed(true);
            onboarding->fdaSwitch()->setOn(true);
        });

    for (SettingsTab tab : allSettingsTabs()) {
        // One shot per settings tab. Each is named after the lowercased tab title, and the tab is
        // made pending before presenting so the sheet opens on it.
        render(appearance, "settings_" + title(tab).toLower(), state, [tab](SheetPresenter& p) {
            SettingsTabs::setPending(tab);
            p.present(SheetKind::settings);
        });
    }
    SettingsStore::update([](AppSettings& s) {
        // 2500 MB is the value the settings_scanning_2500 shot below shows.
        s.largeFileMinMB = 2500;
        s.launchAtLogin = true;
        s.lowSpaceAlerts = true;
        // Paths that test the list's layout: markup, very long and non-ASCII paths, a trailing
        // slash, an empty string and the root.
        s.protectedPaths = {
            QStringLiteral("/home/someone/Projects"),
            QStringLiteral("/home/someone/Documents/Taxes 2024"),
            QStringLiteral("/home/someone/Pictures/Family archive/Scans from grandmother’s albums/1950–1979"),
            QStringLiteral("/home/someone/<b>x</b>"),
            QStringLiteral("/mnt/backup/very/deep/folder/structure/that/goes/on/and/on/and/on/until/the/row/cannot/"
                           "hold/it/any/more/Final"),
            QStringLiteral("/home/someone/.ssh"),
            QStringLiteral("/home/someone/Music/Live recordings"),
            QStringLiteral("/srv/data"),
            QStringLiteral("/home/someone/VirtualBox VMs/Windows 11"),
            QStringLiteral("/home/someone/Code/duskmere/"),
            QStringLiteral(""),
            QStringLiteral("/"),
        };
    });
    render(appearance, "settings_protected_long", state, [](SheetPresenter& p) {
        SettingsTabs::setPending(SettingsTab::protectedItems);
        p.present(SheetKind::settings);
    });
    render(
        appearance, "settings_protected_long_scrolled", state,
        [](SheetPresenter& p) {
            SettingsTabs::setPending(SettingsTab::protectedItems);
            p.present(SheetKind::settings);
        },
        [](QWidget* sheet) {
            // Every scroll area in the sheet is moved to the bottom here, and to half its range in
            // the next shot. The long list is shown at three positions.
            for (auto* scroll : sheet->findChildren<QScrollArea*>())
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        });
    render(
        appearance, "settings_protected_long_middle", state,
        [](SheetPresenter& p) {
            SettingsTabs::setPending(SettingsTab::protectedItems);
            p.present(SheetKind::settings);
        },
        [](QWidget* sheet) {
            for (auto* scroll : sheet->findChildren<QScrollArea*>())
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() / 2);
        });
    render(appearance, "settings_scanning_2500", state, [](SheetPresenter& p) {
        SettingsTabs::setPending(SettingsTab::scanning);
        p.present(SheetKind::settings);
    });

    render(appearance, "about", state, [](SheetPresenter& p) { p.present(SheetKind::about); });
    render(appearance, "help", state, [](SheetPresenter& p) { p.present(SheetKind::help); });
    render(appearance, "keys", state, [](SheetPresenter& p) { p.present(SheetKind::keys); });
    render(appearance, "rules", state, [](SheetPresenter& p) { p.present(SheetKind::rules); });
    render(appearance, "ask_first_1", state, [](SheetPresenter& p) { p.presentAskFirstConfirm(1, {}); });
    render(appearance, "ask_first_3", state, [](SheetPresenter& p) { p.presentAskFirstConfirm(3, {}); });
    // The body when a last backup is known.
    testing_support::setLastBackup(QDateTime::currentDateTimeUtc().addDays(-3));
    render(appearance, "ask_first_backup", state, [](SheetPresenter& p) { p.presentAskFirstConfirm(2, {}); });
    // Cleared again, so the later shots show no known backup.
    testing_support::setLastBackup(std::nullopt);
    render(appearance, "moving", state, [](SheetPresenter& p) { p.presentMovingToTrash(4'212'000'000); });
    // Zero bytes is rendered too, to show how the moving sheet handles it.
    render(appearance, "moving_zero", state, [](SheetPresenter& p) { p.presentMovingToTrash(0); });
    render(appearance, "quick_look", state,
           [](SheetPresenter& p) { p.presentQuickLook(file("Holiday.mov", "~/Movies", 2'400'000'000, "3 months")); });
    render(appearance, "quick_look_long", state, [](SheetPresenter& p) {
        // A file and folder far longer than the sheet's width test how Quick Look cuts them.
        p.presentQuickLook(file("Quarterly all-hands meeting recording with every team in the building, uncut and "
                                "unedited, final-final-v7 (1).mov",
                                "~/Documents/Work/Meetings/2024/Quarterly reviews/Recordings kept for the archive",
                                18'750'000'000, "1 year"));
    });
    render(appearance, "quick_look_markup", state,
           [](SheetPresenter& p) { p.presentQuickLook(file("<b>x</b>.iso", "~/Downloads", 900'000'000, "2 days")); });
}

} // namespace

int main(int argc, char** argv) {
    // With no output folder given, it prints the usage line and exits with 2.
    if (argc < 2) {
        QTextStream(stderr) << "usage: duskmere_sheet_gallery <output folder>\n";
        return 2;
    }
    testing_support::installProcessTempHome();
    testing_support::renderOffscreenUnlessTold();
    QApplication app(argc, argv);
    QApplication::setWindowIcon(applicationArtworkIcon());
    g_shots.open(QString::fromLocal8Bit(argv[1]));
    // One AppState serves every render in both passes.
    AppState state;
    // Dark first, then light; each pass rewrites the stored settings it needs.
    renderAll(Appearance::dark, state);
    renderAll(Appearance::light, state);

    // The artwork alone, large, and the application icon at small sizes.
    QImage art = sheetBrandImage(256);
    g_shots.save(art, "artwork_256");
    // 184 pixels for the five icon sizes plus 60 for five 12-pixel gaps, which equals x after the
    // loop. The height fits the largest icon, 64.
    QImage strip(16 + 24 + 32 + 48 + 64 + 60, 64, QImage::Format_ARGB32_Premultiplied);
    strip.fill(QColor(0x1B, 0x22, 0x2A));
    {
        // The painter is scoped so it finishes before the strip is saved.
        QPainter painter(&strip);
        int x = 0;
        for (int side : {16, 24, 32, 48, 64}) {
            painter.drawPixmap(x, 0, applicationArtworkIcon().pixmap(side, side));
            x += side + 12;
        }
    }
    g_shots.save(strip, "app_icon_sizes");
    return 0;
}
