/*
 * Builds the retained MQTT discovery messages through which Home Assistant creates one device per
 * screen, with its select, buttons, switches, image and sensor. The constructor fixes the device
 * id from NodeId, and SiteOptions turns titles into options that Home Assistant accepts. Messages
 * lays each entity from Entities over the shared device block, unique id and availability topic,
 * then serializes it as compact JSON. ConfigTopics takes only the topics from that same path, so
 * the topics used for clearing always match the ones that were sent.
 */
#include "controllers/remote/HomeAssistantDiscovery.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

// Home Assistant's select takes options of 1 to 255 characters; a title cut well below that
// keeps room for a repeat's number.
constexpr int OptionLength = 200;

// Only ASCII letters, digits, underscore and hyphen count. Every other character, including
// non-ASCII letters, makes NodeId add a hash.
bool IdCharacter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
           || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') || c == QLatin1Char('-');
}

// A title as an option: one line, no space at either end, cut without splitting a character.
QString OptionText(const QString& text)
{
    // The first simplified() collapses whitespace. Control and format characters that remain are
    // turned into spaces, and the second pass collapses those spaces as well.
    QString line = text.simplified();
    for (QChar& c : line) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = QLatin1Char(' ');
    }
    line = line.simplified();
    if (line.size() > OptionLength) {
        // A 300-character line keeps its first 199 characters plus one closing character, 200 in
        // all. If character 198 is a high surrogate it is dropped as well, so the pair is not
        // split and the result has 199 characters.
        int cut = OptionLength - 1;
        if (line.at(cut - 1).isHighSurrogate())
            --cut;
        line = line.left(cut) + QChar(0x2026);
    }
    return line;
}

struct TEntity
{
    QString Component;
    QString Object;
    QString Title;
    QJsonObject Config;
};

} // namespace

// FDevice is also the prefix of each unique id and a level of each config topic, so it has to stay
// the same for a given name.
THomeAssistantDiscovery::THomeAssistantDiscovery(const QString& prefix, const QString& name, const QString& version)
    : FPrefix(prefix), FName(name), FDevice(QStringLiteral("orvanta_") + NodeId(name)), FVersion(version)
{
}

QString THomeAssistantDiscovery::NodeId(const QString& name)
{
    QString id = name;
    // An empty name counts as changed, so it becomes the hash alone and never an empty topic
    // level.
    bool changed = id.isEmpty();
    for (QChar& c : id) {
        if (!IdCharacter(c)) {
            c = QLatin1Char('_');
            changed = true;
        }
    }
    if (!changed)
        return id;
    // The hash is taken from the original name, not the replaced one. "Lobby 1" becomes "Lobby_1_"
    // plus eight hex digits, and "Lobby.1" gets the same stem with different digits.
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(8);
    return id.isEmpty() ? QString::fromLatin1(hash) : id + QLatin1Char('_') + QString::fromLatin1(hash);
}

QStringList THomeAssistantDiscovery::SiteOptions(const QStringList& titles, const QStringList& addresses)
{
    QStringList options;
    // Compared as Home Assistant does: "None" in any case is read as no option at all.
    QSet<QString> taken{QStringLiteral("none")};
    // Options follow the index of the titles. Addresses are read with value(), so a shorter
    // address list yields empty text in place of an out-of-range read.
    for (int i = 0; i < titles.size(); ++i) {
        QString base = OptionText(titles.at(i));
        if (base.isEmpty())
            base = OptionText(addresses.value(i));
        if (base.isEmpty())
            base = QStringLiteral("Site %1").arg(i + 1);
        QString option = base;
        // Taken options are compared in lower case. Two "Dashboard" titles give "Dashboard" and
        // "Dashboard (2)", and a title "None" gives "None (2)".
        for (int repeat = 2; taken.contains(option.toLower()); ++repeat)
            option = QStringLiteral("%1 (%2)").arg(base).arg(repeat);
        taken.insert(option.toLower());
        options.append(option);
    }
    return options;
}

QString THomeAssistantDiscovery::StatusTopic() const
{
    return FPrefix + QStringLiteral("/status");
}

namespace {

QList<TEntity> Entities(const QString& base, const QStringList& options)
{
    // Each entity that has a state reads the one state topic, which carries the whole state JSON,
    // and picks its field with a template.
    const QString state = base + QStringLiteral("state");
    QList<TEntity> entities;
    // The select names its choice by the option itself, on a command of its own: `show` reads
    // a number as a site's number, and a site may be titled "2024".
    entities.append({QStringLiteral("select"), QStringLiteral("site"), QStringLiteral("Site"),
                     {{QStringLiteral("command_topic"), base + QStringLiteral("set/site")},
                      {QStringLiteral("state_topic"), state},
                      {QStringLiteral("value_template"), QStringLiteral("{{ value_json.option }}")},
                      {QStringLiteral("options"), QJsonArray::fromStringList(options)}}});
    // The button's object is take_screenshot and the image's is screenshot. Unique ids are the
    // device plus the object, so this keeps the two ids different.
    for (const auto& [object, command, title] : {std::tuple{QStringLiteral("next"), QStringLiteral("next"), QStringLiteral("Next")},
                                                 std::tuple{QStringLiteral("previous"), QStringLiteral("previous"), QStringLiteral("Previous")},
                                                 std::tuple{QStringLiteral("reload"), QStringLiteral("reload"), QStringLiteral("Reload")},
                                                 std::tuple{QStringLiteral("take_screenshot"), QStringLiteral("screenshot"), QStringLiteral("Screenshot")}}) {
        // An empty payload: the shown site, for a reload.
        entities.append({QStringLiteral("button"), object, title,
                         {{QStringLiteral("command_topic"), base + QStringLiteral("set/") + command}, {QStringLiteral("payload_press"), QString()}}});
    }
    // Each switch maps a JSON expression to ON or OFF. The screen's state is the string "on", not
    // a boolean, so it is compared.
    for (const auto& [object, title, on] : {std::tuple{QStringLiteral("cycling"), QStringLiteral("Cycling"), QStringLiteral("value_json.cycling")},
                                            std::tuple{QStringLiteral("fullscreen"), QStringLiteral("Full screen"), QStringLiteral("value_json.fullscreen")},
                                            std::tuple{QStringLiteral("screen"), QStringLiteral("Screen"), QStringLiteral("value_json.screen == 'on'")}}) {
        entities.append({QStringLiteral("switch"), object, title,
                         {{QStringLiteral("command_topic"), base + QStringLiteral("set/") + object},
                          {QStringLiteral("state_topic"), state},
                          {QStringLiteral("value_template"), QStringLiteral("{{ 'ON' if %1 else 'OFF' }}").arg(on)},
                          {QStringLiteral("payload_on"), QStringLiteral("ON")},
                          {QStringLiteral("payload_off"), QStringLiteral("OFF")}}});
    }
    entities.append({QStringLiteral("image"), QStringLiteral("screenshot"), QStringLiteral("Screenshot"),
                     {{QStringLiteral("image_topic"), base + QStringLiteral("screenshot")}, {QStringLiteral("content_type"), QStringLiteral("image/png")}}});
    // The state JSON counts shown from 1, so the template subtracts 1 to index the sites array.
    entities.append({QStringLiteral("sensor"), QStringLiteral("state"), QStringLiteral("State"),
                     {{QStringLiteral("state_topic"), state},
                      {QStringLiteral("value_template"), QStringLiteral("{{ value_json.sites[value_json.shown - 1].state }}")}}});
    return entities;
}

} // namespace

QList<THomeAssistantDiscovery::TMessage> THomeAssistantDiscovery::Messages(const QStringList& options) const
{
    // Command and state topics use the screen's name as given, while discovery topics and ids use
    // FDevice, which is built from NodeId.
    const QString base = QStringLiteral("orvanta/") + FName + QLatin1Char('/');
    const QJsonObject deviceInfo{{QStringLiteral("identifiers"), QJsonArray{FDevice}},
                                 {QStringLiteral("name"), FName},
                                 {QStringLiteral("model"), QStringLiteral("Orvanta")},
                                 {QStringLiteral("sw_version"), FVersion}};
    QList<TMessage> messages;
    for (TEntity& entity : Entities(base, options)) {
        entity.Config.insert(QStringLiteral("name"), entity.Title);
        entity.Config.insert(QStringLiteral("unique_id"), FDevice + QLatin1Char('_') + entity.Object);
        entity.Config.insert(QStringLiteral("availability_topic"), base + QStringLiteral("availability"));
        entity.Config.insert(QStringLiteral("device"), deviceInfo);
        // Topic shape: PREFIX/COMPONENT/orvanta_ID/OBJECT/config, for example
        // homeassistant/select/orvanta_lobby/site/config.
        messages.append({FPrefix + QLatin1Char('/') + entity.Component + QLatin1Char('/') + FDevice + QLatin1Char('/') + entity.Object
                             + QStringLiteral("/config"),
                         QJsonDocument(entity.Config).toJson(QJsonDocument::Compact)});
    }
    return messages;
}

QStringList THomeAssistantDiscovery::ConfigTopics() const
{
    QStringList topics;
    // Options change only the payloads, not the topics, so an empty list is enough to list the
    // topics.
    for (const TMessage& message : Messages({}))
        topics.append(message.Topic);
    return topics;
}
