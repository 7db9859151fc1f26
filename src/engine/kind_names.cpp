/*
 * Picks a plain kind name for a finding by searching its lowered name and path for keywords from
 * an ordered table of groups. The first group with any matching keyword wins. Groups marked
 * macOS-only are skipped unless the category is macos. With no match, the category's own fallback
 * name is used.
 */
#include "engine/kind_names.h"

#include <QStringList>

#include <array>

namespace KindNames {
namespace {

struct KeywordGroup {
    QStringList keywords;
    QString result;
    // When true, the group is considered only for findings in the macos category.
    bool macosOnly = false;
};

const std::array<KeywordGroup, 12>& groups() {
    // Order matters: the first group with a keyword anywhere in the text wins, so
    // "log" beats everything (a folder named Catalog is "App log files").
    static const std::array<KeywordGroup, 12> table{{
        {{QStringLiteral("log")}, QStringLiteral("App log files")},
        {{QStringLiteral("chrome"), QStringLiteral("safari"), QStringLiteral("firefox"), QStringLiteral("brave")},
         QStringLiteral("Browser cache")},
        {{QStringLiteral("/library/caches")}, QStringLiteral("System cache"), true},
        {{QStringLiteral("mail")}, QStringLiteral("Mail cache")},
        {{QStringLiteral("dmg"), QStringLiteral("pkg"), QStringLiteral("installer")},
         QStringLiteral("Old installer files")},
        {{QStringLiteral("mobilesync"), QStringLiteral("backup")}, QStringLiteral("Old device backups")},
        {{QStringLiteral("/var/folders"), QStringLiteral("temporary")}, QStringLiteral("System temporary files")},
        {{QStringLiteral("deriveddata")}, QStringLiteral("Developer build files")},
        {{QStringLiteral("coresimulator"), QStringLiteral("simulator")}, QStringLiteral("Developer simulator files")},
        {{QStringLiteral("npm"), QStringLiteral("pip"), QStringLiteral("yarn"), QStringLiteral("pnpm"),
          QStringLiteral("homebrew"), QStringLiteral("cocoapods"), QStringLiteral("gradle")},
         QStringLiteral("Package manager cache")},
        {{QStringLiteral("docker"), QStringLiteral("colima")}, QStringLiteral("Container cache")},
        {{QStringLiteral("ollama"), QStringLiteral("huggingface")}, QStringLiteral("AI model files")},
    }};
    return table;
}

QString fallback(CacheCategory category) {
    switch (category) {
    case CacheCategory::browser: return QStringLiteral("Browser cache");
    case CacheCategory::developer: return QStringLiteral("Developer build files");
    case CacheCategory::apps: return QStringLiteral("App cache");
    case CacheCategory::macos: return QStringLiteral("System cache");
    case CacheCategory::optionalLarge: return QStringLiteral("Large optional files");
    }
    // Reached only by a value outside the listed cases.
    return QStringLiteral("App cache");
}

} // namespace

QString genericName(const QString& name, CacheCategory category, const QString& path) {
    // Name and path are joined and lowered, so a keyword can match in either, as a plain
    // substring. A name "pipeline" matches "pip" unless an earlier group matched first. Keywords
    // must therefore be written in lower case.
    const QString text = (name + QLatin1Char(' ') + path).toLower();
    for (const KeywordGroup& group : groups()) {
        // For example, an apps finding under ~/Library/Caches skips the System cache group. It
        // gets a later group's name or the fallback "App cache".
        if (group.macosOnly && category != CacheCategory::macos)
            continue;
        for (const QString& keyword : group.keywords) {
            if (text.contains(keyword))
                return group.result;
        }
    }
    return fallback(category);
}

} // namespace KindNames
