/*
 * Connects the screen to an MQTT broker: it publishes availability and a retained JSON state,
 * takes commands under its own set/ topics and its groups' topics, and answers refusals on an
 * error topic. The constructor resolves the name, the endpoint and the password, which may come
 * from a file, from typing or from an asynchronous keyring read, then calls Start. Connected
 * clears topics of a name used before, subscribes and sends state. After that, SendState runs on a
 * timer, after each carried command and when Home Assistant restarts, and sends discovery and
 * state only when they differ from what was last sent. Received sorts topics into commands, and
 * Carry dispatches them to FCommands, with bad input thrown as ECommandRefused.
 */
#include "controllers/remote/MqttRemote.h"

#include "controllers/ControllerMain.h"
#include "platform/ProcessMemory.h"
#include "platform/VersionRecord.h"
#include "platform/PlatformError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUrl>
#include <cstdio>

namespace {

// Memory is measured by walking every page's renderer, so State reuses the last figure for 30
// seconds.
constexpr int MemoryEveryMs = 30000;
constexpr qint64 MiB = 1024 * 1024;
// A picture of the window costs a grab and a PNG of it: not more often than this by itself.
constexpr int ShortestScreenshotSeconds = 5;

// A refusal of a command, said on the error topic.
struct ECommandRefused
{
    QString Reason;
};

// A name as one level of a topic: no level separator, no wildcard, no control character.
QString TopicLevel(QString name)
{
    // "hall/a+b#" becomes "hall_a_b_", so a name or group stays one topic level and can't
    // subscribe through wildcards.
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('+') || c == QLatin1Char('#') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    return name;
}

// A line as it may be shown anywhere: what would break it or steer a terminal is written out.
QString OneLine(const QString& text)
{
    // A newline becomes the two characters \n, a backslash is doubled so the escapes stay
    // unambiguous, and other control characters become \x followed by two hex digits.
    QString line;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            line += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            line += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            line += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t'))
            line += QStringLiteral("\\t");
        else if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            line += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            line += c;
    }
    return line;
}

// Where the names last used on the broker are noted, to clear them once they change.
QString FormerNameFile()
{
    // Holds two lines: the name, then the discovery prefix, both as they were last announced.
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/mqtt-announced");
}

bool OnOff(const QByteArray& payload)
{
    // Trimmed and compared in upper case, so " on\n" reads as ON. Anything else is refused with a
    // message on the error topic.
    const QByteArray word = payload.trimmed().toUpper();
    if (word == "ON")
        return true;
    if (word == "OFF")
        return false;
    throw ECommandRefused{QStringLiteral("the payload must be ON or OFF")};
}

// The program file's own version record, read once.
QString Version()
{
    // The static lambda runs on the first call only. Each 32-bit half of the record splits into
    // its high and low 16 bits, so the four parts give a dotted version. An unreadable record
    // gives an empty string, and it is cached as well.
    static const QString version = [] {
    try {
        const TVersionRecord record = TVersionRecord::Read(QCoreApplication::applicationFilePath());
        return QStringLiteral("%1.%2.%3.%4")
            .arg(record.FileVersionMS >> 16).arg(record.FileVersionMS & 0xFFFF)
            .arg(record.FileVersionLS >> 16).arg(record.FileVersionLS & 0xFFFF);
    } catch (const EPlatformError&) {
        return QString();
    }
    }();
    return version;
}

QString PasswordFrom(const QString& file, QString* error)
{
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // The file is refused when its group or others may read it, before it is ever opened.
    if (QFile::permissions(file) & others) {
        *error = QStringLiteral("the password file %1 can be read by others; it is not used").arg(file);
        return QString();
    }
    QFile password(file);
    if (!password.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("the password file %1 can't be read").arg(file);
        return QString();
    }
    // Only the first line counts, with surrounding whitespace trimmed, so a trailing newline is
    // not part of the password.
    return QString::fromUtf8(password.readAll()).section(QLatin1Char('\n'), 0, 0).trimmed();
}

} // namespace

QString TMqttRemote::NameFrom(const QString& hostName)
{
    // Lowercase, with anything but a-z, 0-9, _ and - made _. "Kiosk.Hall" becomes "kiosk_hall",
    // and an empty host name gives "orvanta".
    QString name = hostName.toLower();
    for (QChar& c : name) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                           || c == QLatin1Char('_') || c == QLatin1Char('-');
        if (!plain)
            c = QLatin1Char('_');
    }
    return name.isEmpty() ? QStringLiteral("orvanta") : name;
}

std::optional<TMqttEndpoint> TMqttRemote::EndpointOf(const QString& broker, QString* error)
{
    const QUrl url(broker, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("mqtt") && scheme != QLatin1String("mqtts"))
        || (!url.path().isEmpty() && url.path() != QLatin1String("/"))) {
        *error = QStringLiteral("Broker=%1 is not mqtt://HOST[:PORT] or mqtts://HOST[:PORT]").arg(broker);
        return std::nullopt;
    }
    TMqttEndpoint endpoint;
    endpoint.Tls = scheme == QLatin1String("mqtts");
    endpoint.Host = url.host();
    endpoint.Port = url.port(endpoint.Tls ? 8883 : 1883);
    return endpoint;
}

TMqttRemote::TMqttRemote(TCMain& main, const TMqttSettings& settings, const QString& typedPassword) : FMain(main), FCommands(main)
{
    // A configured name keeps its case and only loses separators and wildcards. A host name is
    // flattened further by NameFrom.
    FName = settings.Name.isEmpty() ? NameFrom(QSysInfo::machineHostName()) : TopicLevel(settings.Name);
    for (const QString& group : settings.Groups) {
        if (!group.trimmed().isEmpty())
            FGroups.append(TopicLevel(group.trimmed()));
    }
    FClient.setObjectName(settings.Broker);
    QString error;
    std::optional<TMqttEndpoint> endpoint = EndpointOf(settings.Broker, &error);
    // The password file is read only when the broker parsed. An error from either step turns MQTT
    // off, with the client never started.
    if (endpoint && !settings.PasswordFile.isEmpty())
        endpoint->Password = PasswordFrom(settings.PasswordFile, &error);
    if (!error.isEmpty()) {
        SayProblem(QStringLiteral("MQTT is off: %1.").arg(error));
        return;
    }
    // The prefix names topic levels of its own; it may hold no wildcard.
    if (QString prefix = settings.Discovery; !prefix.remove(QLatin1Char('+')).remove(QLatin1Char('#')).isEmpty()) {
        FDiscoveryPrefix = prefix;
        FDiscovery.emplace(prefix, FName, Version());
    }
    if (settings.ScreenshotInterval > 0) {
        // Seconds below the floor are raised to it: 2 gives a 5000 ms interval.
        FScreenshotTimer.setInterval(qMax(settings.ScreenshotInterval, ShortestScreenshotSeconds) * 1000);
        connect(&FScreenshotTimer, &QTimer::timeout, this, &TMqttRemote::SendScreenshot);
    }
    // The endpoint is always set here, because EndpointOf fills the error whenever it gives none,
    // and any error has already returned.
    endpoint->User = settings.User;
    endpoint->CaFile = settings.CaFile;
    endpoint->ClientId = QStringLiteral("orvanta_") + FName;
    // The broker publishes this will when the connection drops, which replaces the retained
    // "online".
    endpoint->WillTopic = Topic(QStringLiteral("availability"));
    endpoint->WillPayload = "offline";
    connect(&FClient, &TMqttClient::Connected, this, &TMqttRemote::Connected);
    connect(&FClient, &TMqttClient::Message, this, &TMqttRemote::Received);
    connect(&FClient, &TMqttClient::Refused, this, [this](const QString& reason) {
        SayProblem(QStringLiteral("The MQTT broker %1 refused the connection: %2").arg(FClient.objectName(), reason));
    });
    connect(&FClient, &TMqttClient::Unreachable, this, [this](const QString& reason) {
        SayProblem(QStringLiteral("The MQTT broker %1 can't be reached: %2; it is tried again.").arg(FClient.objectName(), reason));
    });
    FStateTimer.setInterval(StateMs);
    connect(&FStateTimer, &QTimer::timeout, this, &TMqttRemote::SendState);
    // The keyring holds a broker's password under the broker and the user it is for.
    const QString key = QStringLiteral("mqtt %1 %2").arg(settings.Broker, settings.User);
    // A typed password is used at once and is offered to the keyring. If the keyring can't store
    // it, that is only noted, and the connection still starts.
    if (!typedPassword.isEmpty()) {
        endpoint->Password = typedPassword;
        FKeyring.Write(key, typedPassword, [this](bool stored) {
            if (!stored) {
                FNoKeyring = true;
                SayOnce(QStringLiteral("There is no keyring to keep the MQTT password in: it is used until the program ends."));
            }
        });
    } else if (settings.PasswordFile.isEmpty() && !settings.User.isEmpty()) {
        // The keyring answers later, so Start waits in the callback with a copy of the endpoint.
        // It starts with or without a password found.
        FKeyring.Read(key, [this, endpoint = *endpoint](TKeyring::TAnswer answer, const QString& secret) mutable {
            if (answer == TKeyring::TAnswer::Found)
                endpoint.Password = secret;
            Start(endpoint);
        });
        return;
    }
    // Reached with a password from a file, a typed one, or none when there is no user.
    Start(*endpoint);
}

void TMqttRemote::Start(TMqttEndpoint endpoint)
{
    QString error;
    // Timers start only once the client accepts the endpoint, so a refused start sends neither
    // state nor pictures.
    if (!FClient.Start(endpoint, &error)) {
        SayProblem(QStringLiteral("MQTT is off: %1.").arg(error));
        return;
    }
    FStateTimer.start();
    if (FScreenshotTimer.interval() > 0)
        FScreenshotTimer.start();
}

QString TMqttRemote::Status() const
{
    // Connected takes precedence over a problem noted earlier. With neither, it is still
    // connecting.
    QString status = FClient.IsConnected() ? QStringLiteral("Connected to %1 as %2.").arg(FClient.objectName(), FName)
                     : !FProblem.isEmpty()  ? FProblem
                                            : QStringLiteral("Connecting to %1 as %2…").arg(FClient.objectName(), FName);
    if (FNoKeyring)
        status += QStringLiteral(" There is no keyring: the password typed is used until the program ends.");
    return status;
}

TMqttRemote::~TMqttRemote()
{
    // Published as retained so that a clean exit marks the screen offline, as the will does after
    // a drop.
    FClient.Publish(Topic(QStringLiteral("availability")), "offline", true);
}

QString TMqttRemote::Topic(const QString& leaf) const
{
    return QStringLiteral("orvanta/") + FName + QLatin1Char('/') + leaf;
}

bool TMqttRemote::SayOnce(const QString& text)
{
    // Returns whether the text was printed. Received uses this so a retained command is answered
    // on the error topic only once.
    if (FSaid.contains(text))
        return false;
    FSaid.insert(text);
    std::fprintf(stderr, "%s\n", qPrintable(OneLine(text)));
    return true;
}

void TMqttRemote::SayProblem(const QString& text)
{
    // The problem stays in Status until Connected clears it.
    FProblem = text;
    SayOnce(text);
}

void TMqttRemote::Connected()
{
    FProblem.clear();
    // Retained topics of a former name or prefix are cleared before this name announces itself.
    ClearFormerName();
    FClient.Publish(Topic(QStringLiteral("availability")), "online", true);
    // Every level below set/, so that a command with one too many is answered too.
    FClient.Subscribe(Topic(QStringLiteral("set/#")));
    for (const QString& group : std::as_const(FGroups))
        FClient.Subscribe(QStringLiteral("orvanta/group/%1/set/#").arg(group));
    if (FDiscovery)
        FClient.Subscribe(FDiscovery->StatusTopic());
    // A reconnect may meet a broker that lost its retained messages, so clearing both caches
    // forces discovery and state to be sent in full.
    FSentState.clear();
    FDiscoveredOptions.clear();
    SendState();
}

void TMqttRemote::ClearFormerName()
{
    QFile file(FormerNameFile());
    // A missing file gives an empty former name, and then nothing is cleared.
    const QStringList former = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')) : QStringList();
    file.close();
    const QString formerName = former.value(0);
    const QString formerPrefix = former.value(1);
    // Going from "lobby" to "hall" clears orvanta/lobby/availability and state with empty retained
    // payloads, which delete them. When only the prefix changed, the state topics stay and only
    // the old discovery configs are cleared.
    if (!formerName.isEmpty() && (formerName != FName || formerPrefix != FDiscoveryPrefix)) {
        if (formerName != FName) {
            for (const QString& leaf : {QStringLiteral("availability"), QStringLiteral("state")})
                FClient.Publish(QStringLiteral("orvanta/%1/%2").arg(formerName, leaf), QByteArray(), true);
        }
        if (!formerPrefix.isEmpty()) {
            for (const QString& topic : THomeAssistantDiscovery(formerPrefix, formerName, QString()).ConfigTopics())
                FClient.Publish(topic, QByteArray(), true);
        }
    }
    // The file is rewritten only when the name or prefix differs from what it holds.
    if (formerName == FName && formerPrefix == FDiscoveryPrefix)
        return;
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write((FName + QLatin1Char('\n') + FDiscoveryPrefix + QLatin1Char('\n')).toUtf8());
}

QStringList TMqttRemote::SiteOptions() const
{
    // Built from the registry's titles and addresses, in site order, so index i is site i for
    // SiteOptioned and State.
    return THomeAssistantDiscovery::SiteOptions(FMain.Registry()->Titles, FMain.Registry()->Urls);
}

void TMqttRemote::SendDiscovery()
{
    if (!FDiscovery)
        return;
    const QStringList options = SiteOptions();
    // Discovery is resent only when the options changed, for example after a site was renamed,
    // added or removed.
    if (options == FDiscoveredOptions)
        return;
    FDiscoveredOptions = options;
    for (const THomeAssistantDiscovery::TMessage& message : FDiscovery->Messages(options))
        FClient.Publish(message.Topic, message.Payload, true);
}

void TMqttRemote::SendScreenshot()
{
    // Not retained: a picture is sent once, to whoever listens at that moment.
    FClient.Publish(Topic(QStringLiteral("screenshot")), FCommands.Screenshot(), false);
}

QJsonObject TMqttRemote::State()
{
    // The process's own proportional memory is added to each page's renderer memory, with negative
    // figures counted as 0. A total of 0 or less is given as -1.
    if (!FMemoryRead.isValid() || FMemoryRead.hasExpired(MemoryEveryMs)) {
        qint64 bytes = ProportionalMemoryOf(QCoreApplication::applicationPid());
        for (int i = 0; TWebBrowser* page = FMain.Browser(i); ++i)
            bytes += qMax<qint64>(page->RendererMemory(), 0);
        FMemoryMiB = bytes > 0 ? bytes / MiB : -1;
        FMemoryRead.start();
    }
    const int shown = FCommands.Shown();
    QJsonArray sites;
    const QList<TRemoteSite> list = FCommands.Sites();
    for (const TRemoteSite& site : list)
        sites.append(QJsonObject{{QStringLiteral("title"), site.Title}, {QStringLiteral("url"), site.Current},
                                 {QStringLiteral("state"), site.State},
                                 {QStringLiteral("loaded"), site.Loaded.isValid() ? QJsonValue(site.Loaded.toString(Qt::ISODate)) : QJsonValue()}});
    // shown is from 1 here. option is the Site select's text for the shown site, which the
    // select's value_template reads.
    return {{QStringLiteral("shown"), shown + 1},
            {QStringLiteral("title"), list.value(shown).Title},
            {QStringLiteral("option"), SiteOptions().value(shown)},
            {QStringLiteral("url"), list.value(shown).Current},
            {QStringLiteral("cycling"), FCommands.Cycling()},
            {QStringLiteral("fullscreen"), FCommands.FullScreen()},
            {QStringLiteral("screen"), FCommands.Screen() ? QStringLiteral("on") : QStringLiteral("off")},
            {QStringLiteral("sites"), sites},
            {QStringLiteral("memory"), FMemoryMiB},
            {QStringLiteral("version"), Version()}};
}

void TMqttRemote::SendState()
{
    if (!FClient.IsConnected())
        return;
    SendDiscovery();
    // The timer fires every StateMs, but identical compact JSON is not published again.
    const QByteArray state = QJsonDocument(State()).toJson(QJsonDocument::Compact);
    if (state == FSentState)
        return;
    FSentState = state;
    FClient.Publish(Topic(QStringLiteral("state")), state, true);
}

QString TMqttRemote::CommandOf(const QString& topic) const
{
    // Null means the topic is not a command, and empty means the bare set topic.
    // "orvanta/hall/set/show" gives "show", and "orvanta/group/floor2/set/next" gives "next".
    QStringList prefixes{Topic(QStringLiteral("set"))};
    for (const QString& group : FGroups)
        prefixes.append(QStringLiteral("orvanta/group/%1/set").arg(group));
    for (const QString& prefix : std::as_const(prefixes)) {
        if (topic == prefix)
            return QStringLiteral("");
        if (topic.startsWith(prefix + QLatin1Char('/')))
            return topic.mid(prefix.size() + 1);
    }
    return QString();
}

void TMqttRemote::Received(const QString& topic, const QByteArray& payload, bool retained)
{
    if (FDiscovery && topic == FDiscovery->StatusTopic()) {
        // Home Assistant started again, and may have forgotten the screen with the broker's memory.
        if (payload.trimmed() == "online") {
            FClient.Publish(Topic(QStringLiteral("availability")), "online", true);
            FDiscoveredOptions.clear();
            FSentState.clear();
            SendState();
        }
        return;
    }
    const QString found = CommandOf(topic);
    if (found.isNull())
        return;
    // The bare set topic is named "set", which Carry refuses as unknown. Long commands are cut to
    // 80 characters for the error message.
    const QString command = found.isEmpty() ? QStringLiteral("set") : found.left(80);
    const auto refuse = [this, &command](const QString& reason) {
        FClient.Publish(Topic(QStringLiteral("error")), OneLine(command + QStringLiteral(": ") + reason).toUtf8(), false);
    };
    // A retained command is refused whatever it is, and its refusal is published only the first
    // time for that topic.
    if (retained) {
        // Kept by the broker from whenever it was sent: obeying it would repeat it at every start.
        const QString reason = QStringLiteral("a retained command is not carried out; send it without the retain flag");
        if (SayOnce(QStringLiteral("The retained command on %1 was not carried out: commands are sent without the retain flag.").arg(topic)))
            refuse(reason);
        return;
    }
    try {
        if (payload.size() > MaxPayload)
            throw ECommandRefused{QStringLiteral("the payload is over 64 KiB")};
        Carry(command, payload);
    } catch (const ECommandRefused& refused) {
        refuse(refused.Reason);
        return;
    } catch (const ERemoteRefused& refused) {
        refuse(refused.Message);
        return;
    }
    // State is sent right after a command, so its effect shows without waiting for the timer.
    SendState();
}

// A site's number from 1 or its title; empty: the shown site, where that is allowed; "all":
// every site (-1), where that is.
int TMqttRemote::SiteNamed(const QString& payload, bool emptyIsShown, bool allowAll) const
{
    // A number wins over a title: "2" is site 2 even when another site is titled "2". Titles are
    // looked up only for text that is not a number, and a match must also have a page.
    const QString name = payload.trimmed();
    if (name.isEmpty()) {
        if (!emptyIsShown)
            throw ECommandRefused{QStringLiteral("the payload must name a site, by its number or its title")};
        return FCommands.Shown();
    }
    if (allowAll && name.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0)
        return -1;
    bool number = false;
    const int index = name.toInt(&number) - 1;
    const QStringList& titles = FMain.Registry()->Titles;
    if (number && FMain.Browser(index))
        return index;
    if (!number) {
        const int titled = titles.indexOf(name);
        if (titled >= 0 && FMain.Browser(titled))
            return titled;
    }
    throw ECommandRefused{QStringLiteral("there is no site \"%1\"").arg(name.left(80))};
}

// A site by its option in Home Assistant's Site select, exactly as offered.
int TMqttRemote::SiteOptioned(const QString& option) const
{
    // The option must match exactly, case included, as the select offered it. This lets a site
    // titled "2024" be chosen without being read as a number.
    const int index = SiteOptions().indexOf(option);
    if (index < 0 || !FMain.Browser(index))
        throw ECommandRefused{QStringLiteral("there is no site \"%1\"").arg(option.left(80))};
    return index;
}

void TMqttRemote::Carry(const QString& command, const QByteArray& payload)
{
    // Site names are read as UTF-8 text, while ON and OFF are read from the raw bytes.
    const QString text = QString::fromUtf8(payload);
    if (command == QLatin1String("show"))
        FCommands.Show(SiteNamed(text, false, false));
    else if (command == QLatin1String("site"))
        FCommands.Show(SiteOptioned(text));
    else if (command == QLatin1String("next"))
        FCommands.Next();
    else if (command == QLatin1String("previous"))
        FCommands.Previous();
    else if (command == QLatin1String("reload"))
        FCommands.Reload(SiteNamed(text, true, true));
    else if (command == QLatin1String("home"))
        FCommands.Home(SiteNamed(text, true, true));
    else if (command == QLatin1String("cycling"))
        FCommands.SetCycling(OnOff(payload));
    else if (command == QLatin1String("fullscreen"))
        FCommands.SetFullScreen(OnOff(payload));
    else if (command == QLatin1String("screenshot"))
        SendScreenshot();
    else if (command == QLatin1String("screen"))
        FCommands.SetScreen(OnOff(payload));
    else
        throw ECommandRefused{QStringLiteral("unknown command")};
}
