/*
 * Keeps the program's settings as fields, read from and written to the sections Settings, Sites,
 * Certificates, Permissions and Mqtt; the constructor loads and the destructor saves. Per-site
 * values are parallel string lists indexed by site, with Titles setting the site count and
 * FitSiteValues padding or cutting the other lists to match. Numeric per-site entries are cut to
 * in-range number text or empty when read. Optional keys are written only when they hold something
 * or already exist in the file, and sites that could not be paired are carried through to the next
 * save.
 */
#include "controllers/ControllerRegistry.h"

#include "platform/MessageBox.h"

#include "controllers/Schedule.h"
#include "shared/LibCommaText.h"

#include <QFile>
#include <QRegularExpression>
#include <climits>
#include <cstdio>

namespace {

// Each lock check below takes one of these names, so locking works on a whole section at a time.
const QString SettingsSection = QStringLiteral("Settings");
const QString SitesSection = QStringLiteral("Sites");
const QString CertificatesSection = QStringLiteral("Certificates");
const QString PermissionsSection = QStringLiteral("Permissions");
const QString MqttSection = QStringLiteral("Mqtt");

// A per-site entry: a whole number from `least` to `most`, or empty (a bad entry too).
QString Entry(const QString& text, int least, int most)
{
    // Base 10 on the trimmed text: " 45 " gives 45 and "007" gives 7, while "12s" or a value
    // outside the range gives empty.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok && value >= least && value <= most ? QString::number(value) : QString();
}

QStringList Entries(const QString& commaText, int least, int most)
{
    // Bad items become empty in place, so each entry stays at its site's position.
    QStringList entries = FromCommaText(commaText);
    for (QString& entry : entries)
        entry = Entry(entry, least, most);
    return entries;
}

// A site's own seconds, the global interval when it has none; nothing for 0 (never).
std::optional<int> Seconds(const QStringList& entries, int site, int interval)
{
    // With entries "", "0", "45" and interval 10, site 0 gives 10, site 1 nothing and site 2 gives
    // 45; a site past the list counts as empty and gets 10.
    const QString entry = entries.value(site);
    if (entry.isEmpty())
        return interval;
    const int seconds = entry.toInt();
    return seconds > 0 ? std::optional<int>(seconds) : std::nullopt;
}

// Trusted certificates as comma text: "host:port HEX" each, quoted as comma text has it; an entry
// written without its quotes falls apart at the space and is put together again.
QStringList CertificateEntries(const QStringList& items)
{
    // An address is anything without spaces that ends in a colon and one to five digits; a
    // fingerprint is 64 hex digits.
    static const QRegularExpression address(QStringLiteral("^\\S+:\\d{1,5}$"));
    static const QRegularExpression fingerprint(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    QStringList entries;
    for (int i = 0; i < items.size(); ++i) {
        // An address item directly followed by a fingerprint item is joined with one space and
        // both are used up; any other item is kept as it is.
        if (i + 1 < items.size() && address.match(items.at(i)).hasMatch() && fingerprint.match(items.at(i + 1)).hasMatch()) {
            entries.append(items.at(i) + QLatin1Char(' ') + items.at(i + 1));
            ++i;
        } else {
            entries.append(items.at(i));
        }
    }
    return entries;
}

void Fit(QStringList& entries, int count)
{
    // Cuts to count items and pads with empty ones: "30", "", "60" fitted to 2 keeps the first
    // two, and fitted to 5 gains two empty entries.
    entries = entries.mid(0, count);
    while (entries.size() < count)
        entries.append(QString());
}

} // namespace

QString SiteSecondsEntry(const QString& text)
{
    // 0 is a valid entry here, so the setup keeps it as skipped or never rather than falling back
    // to the interval.
    return Entry(text, 0, INT_MAX);
}

QString SiteZoomEntry(const QString& text)
{
    return Entry(text, MinimumZoom, MaximumZoom);
}

TCRegistry::TCRegistry()
{
    Load();
}

TCRegistry::~TCRegistry()
{
    Save();
}

int TCRegistry::SiteCount() const
{
    // Titles alone sets the count; the other lists are fitted to it.
    return Titles.size();
}

bool TCRegistry::SitesLocked() const
{
    return IsLocked(SitesSection);
}

bool TCRegistry::SettingsLocked() const
{
    return IsLocked(SettingsSection);
}

bool TCRegistry::MqttLocked() const
{
    return IsLocked(MqttSection);
}

bool TCRegistry::CertificatesLocked() const
{
    return IsLocked(CertificatesSection);
}

bool TCRegistry::PermissionsLocked() const
{
    return IsLocked(PermissionsSection);
}

void TCRegistry::AddSite(const QString& title, const QString& address)
{
    Titles.append(title);
    // Only titles and addresses take the new values; FitSiteValues gives every other list an empty
    // entry for the new site.
    Urls.append(address);
    FitSiteValues();
}

void TCRegistry::RemoveSite(int index)
{
    // Each list loses the entry only where it has one, so a shorter list is left as it is.
    for (QStringList* list : SiteValues()) {
        if (index >= 0 && index < list->size())
            list->removeAt(index);
    }
}

void TCRegistry::FitSiteValues()
{
    // mid(2) skips Titles and Urls, which set the count and are never padded.
    for (QStringList* list : SiteValues().mid(2))
        Fit(*list, SiteCount());
}

QList<QStringList*> TCRegistry::SiteValues()
{
    // Titles and Urls must stay the first two; SetupClick and RemoveSite go through all ten lists,
    // so every per-site list is named here.
    return {&Titles, &Urls, &CycleTimes, &RefreshTimes, &Zooms, &Schedules, &Profiles, &Styles, &Scrolls, &Screens};
}

QString TCRegistry::StyleSheet(int site) const
{
    // A style whose file can't be read gives an empty sheet.
    const std::optional<QString> css = StyleSheetOf(Styles.value(site));
    return css.value_or(QString());
}

std::optional<int> TCRegistry::CycleTime(int site) const
{
    return Seconds(CycleTimes, site, TimerCycleInterval);
}

std::optional<int> TCRegistry::RefreshTime(int site) const
{
    return Seconds(RefreshTimes, site, TimerRefreshInterval);
}

int TCRegistry::ScrollTime(int site) const
{
    // Empty or unreadable text gives 0, a page that stays still.
    return Scrolls.value(site).toInt();
}

int TCRegistry::Zoom(int site) const
{
    const QString entry = Zooms.value(site);
    // Empty means NormalZoom; any other text is taken as a number.
    return entry.isEmpty() ? NormalZoom : entry.toInt();
}

bool TCRegistry::Scheduled(int site, const QDateTime& localTime) const
{
    return TSchedule::Of(Schedules.value(site)).IsOpen(localTime);
}

QSize TCRegistry::TileGrid() const
{
    // More than six a side leaves tiles too small to read on any screen.
    static const QRegularExpression form(QStringLiteral("^([1-6])\\s*[xX]\\s*([1-6])$"));
    // "3x2" and "3 X 2" give width 3 and height 2; empty, "7x1" or any other form gives a single
    // tile.
    const QRegularExpressionMatch match = form.match(Tiles);
    return match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize(1, 1);
}

void TCRegistry::SetZoom(int site, int percent)
{
    // Sites outside the list are ignored; NormalZoom is stored as empty and any other percent is
    // clamped, so a request above MaximumZoom is stored as MaximumZoom.
    if (site >= 0 && site < Zooms.size())
        Zooms[site] = percent == NormalZoom ? QString() : QString::number(qBound(MinimumZoom, percent, MaximumZoom));
}

void TCRegistry::ReadSettings()
{
    // Where a key is missing: view mode 2, progress bar 2, address bar 1, refresh every 120
    // seconds, and cycling every 10 with a 30 second pause.
    ViewMode = ReadInteger(SettingsSection, QStringLiteral("ViewMode"), 2);
    ProgressBar = ReadInteger(SettingsSection, QStringLiteral("ProgressBar"), 2);
    AddressBar = ReadInteger(SettingsSection, QStringLiteral("AddressBar"), 1);
    HintProgressBar = ReadBool(SettingsSection, QStringLiteral("HintProgressBar"), true);
    HintBrowserSelection = ReadBool(SettingsSection, QStringLiteral("HintBrowserSelection"), true);
    TimerRefreshEnabled = ReadBool(SettingsSection, QStringLiteral("TimerRefreshEnabled"), false);
    TimerCycleEnabled = ReadBool(SettingsSection, QStringLiteral("TimerCycleEnabled"), false);
    TimerRefreshInterval = ReadInteger(SettingsSection, QStringLiteral("TimerRefreshInterval"), 120);
    TimerCycleInterval = ReadInteger(SettingsSection, QStringLiteral("TimerCycleInterval"), 10);
    TimerCyclePause = ReadInteger(SettingsSection, QStringLiteral("TimerCyclePause"), 30);
    FullScreen = ReadBool(SettingsSection, QStringLiteral("FullScreen"), false);
    ScreenSchedule = ReadString(SettingsSection, QStringLiteral("ScreenSchedule"), QString()).trimmed();
    Tiles = ReadString(SettingsSection, QStringLiteral("Tiles"), QString()).trimmed();
    // The site list is read first; the other per-site lists are fitted to its count by
    // FitSiteValues at the end.
    ReadSiteList();
    CycleTimes = Entries(ReadString(SitesSection, QStringLiteral("CycleTimes"), QString()), 0, INT_MAX);
    RefreshTimes = Entries(ReadString(SitesSection, QStringLiteral("RefreshTimes"), QString()), 0, INT_MAX);
    Zooms = Entries(ReadString(SitesSection, QStringLiteral("Zooms"), QString()), MinimumZoom, MaximumZoom);
    Schedules = FromCommaText(ReadString(SitesSection, QStringLiteral("Schedules"), QString()));
    Profiles = FromCommaText(ReadString(SitesSection, QStringLiteral("Profiles"), QString()));
    // Trimming makes " a" and "a" the same profile.
    for (QString& profile : Profiles)
        profile = profile.trimmed();
    Styles = FromCommaText(ReadString(SitesSection, QStringLiteral("Styles"), QString()));
    Scrolls = Entries(ReadString(SitesSection, QStringLiteral("Scrolls"), QString()), 0, INT_MAX);
    Screens = FromCommaText(ReadString(SitesSection, QStringLiteral("Screens"), QString()));
    for (QString& screen : Screens)
        screen = screen.trimmed();
    PermissionDecisions = FromCommaText(ReadString(PermissionsSection, QStringLiteral("Decisions"), QString()));
    Mqtt.Broker = ReadString(MqttSection, QStringLiteral("Broker"), QString()).trimmed();
    Mqtt.User = ReadString(MqttSection, QStringLiteral("User"), QString());
    Mqtt.PasswordFile = ReadString(MqttSection, QStringLiteral("PasswordFile"), QString());
    Mqtt.Name = ReadString(MqttSection, QStringLiteral("Name"), QString()).trimmed();
    Mqtt.Groups = FromCommaText(ReadString(MqttSection, QStringLiteral("Groups"), QString()));
    Mqtt.Discovery = ReadString(MqttSection, QStringLiteral("Discovery"), QStringLiteral("homeassistant")).trimmed();
    Mqtt.CaFile = ReadString(MqttSection, QStringLiteral("CaFile"), QString());
    // Empty or unreadable text gives 0, and a negative number also becomes 0.
    Mqtt.ScreenshotInterval = qMax(0, ReadString(MqttSection, QStringLiteral("ScreenshotInterval"), QString()).trimmed().toInt());
    TrustedCertificates = CertificateEntries(FromCommaText(ReadString(CertificatesSection, QStringLiteral("Trusted"), QString())));
    // Last, so every per-site list leaves with exactly SiteCount entries whatever the file held.
    FitSiteValues();
}

// Hand-written lists that don't pair (an unquoted title with a space is two items in comma text)
// are read again split at their commas alone. Where they still don't pair, the sites are the
// pairs, and the entries left over stay in the file as written, after the list.
void TCRegistry::ReadSiteList()
{
    const QString titles = ReadString(SitesSection, QStringLiteral("Titles"), NewSiteTitle);
    const QString urls = ReadString(SitesSection, QStringLiteral("Urls"), BlankAddress);
    Titles = FromCommaText(titles);
    Urls = FromCommaText(urls);
    FUnpairedTitles.clear();
    FUnpairedUrls.clear();
    // Lists that already pair are used as read, with nothing left over.
    if (Titles.size() == Urls.size())
        return;
    const QStringList handTitles = FromCommaSeparated(titles);
    const QStringList handUrls = FromCommaSeparated(urls);
    // Three retries in order: split titles with comma-text addresses, comma-text titles with split
    // addresses, then both split. Titles=My Mail,Alerts is three items as comma text but two split
    // at commas, so with two addresses the first try pairs them.
    for (const auto& [someTitles, someUrls] : {std::pair(handTitles, Urls), std::pair(Titles, handUrls), std::pair(handTitles, handUrls)}) {
        if (someTitles.size() == someUrls.size()) {
            Titles = someTitles;
            Urls = someUrls;
            return;
        }
    }
    // With 5 titles and 3 addresses, three sites are shown and two titles are left over.
    const int count = qMin(Titles.size(), Urls.size());
    std::fprintf(stderr,
                 "Orvanta: in %s, [Sites] has %d titles and %d addresses, which don't pair up: the first %d sites "
                 "are shown, and the %d %s left over stay in the file as written. A title with a space or a comma is "
                 "written in double quotes: Titles=\"\\\"My Mail\\\",Alerts\".\n",
                 qPrintable(SourceOf(SitesSection)), int(Titles.size()), int(Urls.size()), count,
                 int(qMax(Titles.size(), Urls.size()) - count), Titles.size() > Urls.size() ? "titles" : "addresses");
    // The leftovers are kept so WriteSettings can put them back after the list.
    FUnpairedTitles = Titles.mid(count);
    FUnpairedUrls = Urls.mid(count);
    Titles = Titles.mid(0, count);
    Urls = Urls.mid(0, count);
}

void TCRegistry::WriteSettings()
{
    WriteInteger(SettingsSection, QStringLiteral("ViewMode"), ViewMode);
    WriteInteger(SettingsSection, QStringLiteral("ProgressBar"), ProgressBar);
    WriteInteger(SettingsSection, QStringLiteral("AddressBar"), AddressBar);
    WriteBool(SettingsSection, QStringLiteral("HintProgressBar"), HintProgressBar);
    WriteBool(SettingsSection, QStringLiteral("HintBrowserSelection"), HintBrowserSelection);
    WriteBool(SettingsSection, QStringLiteral("TimerRefreshEnabled"), TimerRefreshEnabled);
    WriteBool(SettingsSection, QStringLiteral("TimerCycleEnabled"), TimerCycleEnabled);
    WriteInteger(SettingsSection, QStringLiteral("TimerRefreshInterval"), TimerRefreshInterval);
    WriteInteger(SettingsSection, QStringLiteral("TimerCycleInterval"), TimerCycleInterval);
    WriteInteger(SettingsSection, QStringLiteral("TimerCyclePause"), TimerCyclePause);
    WriteBool(SettingsSection, QStringLiteral("FullScreen"), FullScreen);
    // Unpaired entries go back after the sites, so a list that could not be paired is not lost by
    // saving.
    WriteString(SitesSection, QStringLiteral("Titles"), ToCommaText(Titles + FUnpairedTitles));
    WriteString(SitesSection, QStringLiteral("Urls"), ToCommaText(Urls + FUnpairedUrls));
    WriteString(SitesSection, QStringLiteral("CycleTimes"), ToCommaText(CycleTimes));
    WriteString(SitesSection, QStringLiteral("RefreshTimes"), ToCommaText(RefreshTimes));
    WriteString(SitesSection, QStringLiteral("Zooms"), ToCommaText(Zooms));
    WriteString(SitesSection, QStringLiteral("Schedules"), ToCommaText(Schedules));
    WriteString(SitesSection, QStringLiteral("Profiles"), ToCommaText(Profiles));
    WriteString(SitesSection, QStringLiteral("Styles"), ToCommaText(Styles));
    WriteString(SitesSection, QStringLiteral("Scrolls"), ToCommaText(Scrolls));
    WriteString(SitesSection, QStringLiteral("Screens"), ToCommaText(Screens));
    // Tiles, the MQTT keys, decisions and trusted certificates are written only when they differ
    // from empty or the default, or the key is already in the file; a file without them stays
    // without them, and an existing key is updated even to empty.
    if (!Tiles.isEmpty() || !ReadString(SettingsSection, QStringLiteral("Tiles"), QString()).isEmpty())
        WriteString(SettingsSection, QStringLiteral("Tiles"), Tiles);
    const TMqttSettings defaults;
    const auto writeMqtt = [this](const QString& name, const QString& value, const QString& fallback) {
        if (value != fallback || !ReadString(MqttSection, name, QString()).isEmpty())
            WriteString(MqttSection, name, value);
    };
    writeMqtt(QStringLiteral("Broker"), Mqtt.Broker, defaults.Broker);
    writeMqtt(QStringLiteral("User"), Mqtt.User, defaults.User);
    writeMqtt(QStringLiteral("PasswordFile"), Mqtt.PasswordFile, defaults.PasswordFile);
    writeMqtt(QStringLiteral("Name"), Mqtt.Name, defaults.Name);
    writeMqtt(QStringLiteral("Groups"), ToCommaText(Mqtt.Groups), ToCommaText(defaults.Groups));
    writeMqtt(QStringLiteral("Discovery"), Mqtt.Discovery, defaults.Discovery);
    writeMqtt(QStringLiteral("CaFile"), Mqtt.CaFile, defaults.CaFile);
    writeMqtt(QStringLiteral("ScreenshotInterval"), QString::number(Mqtt.ScreenshotInterval), QString::number(defaults.ScreenshotInterval));
    if (!PermissionDecisions.isEmpty() || !ReadString(PermissionsSection, QStringLiteral("Decisions"), QString()).isEmpty())
        WriteString(PermissionsSection, QStringLiteral("Decisions"), ToCommaText(PermissionDecisions));
    if (!TrustedCertificates.isEmpty() || !ReadString(CertificatesSection, QStringLiteral("Trusted"), QString()).isEmpty())
        WriteString(CertificatesSection, QStringLiteral("Trusted"), ToCommaText(TrustedCertificates));
}

std::optional<QString> StyleSheetOf(const QString& entry)
{
    // Text not ending in .css, or containing a brace, is itself the style, so an empty entry gives
    // an empty sheet rather than no value.
    const QString text = entry.trimmed();
    if (!text.endsWith(QLatin1String(".css"), Qt::CaseInsensitive) || text.contains(QLatin1Char('{')))
        return text;
    // A relative path is opened against the working directory; at most 1 MiB is read, as UTF-8,
    // and a file that can't be opened gives no value.
    QFile file(text);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.read(1024 * 1024));
}
