#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What Home Assistant needs to find a screen on the broker by itself (MQTT discovery): one device
// with a select "Site", buttons "Next", "Previous", "Reload" and "Screenshot", switches "Cycling",
// "Full screen" and "Screen", an image "Screenshot" and a sensor with the shown site's state, each
// a retained config under PREFIX/COMPONENT/orvanta_ID/OBJECT/config. Everything sent is built to
// pass Home Assistant's own checks, whatever the screen and its sites are called.
class THomeAssistantDiscovery
{
public:
    struct TMessage
    {
        QString Topic;
        QByteArray Payload;
    };

    // `prefix` is the discovery prefix; `name` the screen's name in topics, as given.
    THomeAssistantDiscovery(const QString& prefix, const QString& name, const QString& version);

    // The screen's id in discovery topics, where Home Assistant takes only a-z, A-Z, 0-9, _ and -:
    // a name of those alone as it is, any other with the rest made _ and a short hash of the whole
    // name, so that "Lobby 1" and "Lobby.1" stay two screens.
    static QString NodeId(const QString& name);
    // One option of the Site select for each site, in order: its title, else its address, else
    // "Site N"; on one line, at most 200 characters, and distinct ("Dashboard (2)" for a repeat),
    // as Home Assistant requires of a select's options.
    static QStringList SiteOptions(const QStringList& titles, const QStringList& addresses);
    // Where Home Assistant says it has started (its birth message): discovery is to be sent again.
    QString StatusTopic() const;

    // Every config, the select's options being `options`.
    QList<TMessage> Messages(const QStringList& options) const;
    // The config topics, for clearing a name no longer used.
    QStringList ConfigTopics() const;

private:
    QString FPrefix;
    QString FName;
    QString FDevice;
    QString FVersion;
};
