/*
 * Wraps libmosquitto. Start builds a client with MQTT 3.1.1, credentials, a retained will,
 * optional TLS and callbacks, then begins an asynchronous connect on the library's network thread.
 * The callbacks run on that thread, so Post queues them to the object's thread; FConnected is kept
 * there, and Connected, Disconnected, Refused, Unreachable and Message are emitted there. Publish
 * drops payloads while not connected, and the destructor disconnects, stops the thread and
 * destroys the client.
 */
#include "platform/MqttClient.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <mosquitto.h>

namespace {

constexpr int KeepAliveSeconds = 30;
constexpr int FirstRetrySeconds = 1;
constexpr int LastRetrySeconds = 60;
// QoS 1, used for the will, publishing and subscriptions.
constexpr int AtLeastOnce = 1;
// The system's CA directory, used when no CA file is given.
const char* const SystemAuthorities = "/etc/ssl/certs";

void InitialiseLibrary()
{
    // A function-local static, so the library is initialised once per process.
    static const int initialised = mosquitto_lib_init();
    Q_UNUSED(initialised);
}

// libmosquitto calls back on its own thread: everything goes to the client's thread by queue.
void Post(TMqttClient* client, std::function<void(TMqttClient*)> call)
{
    // The queued call is skipped if the client is gone by the time it runs.
    QPointer<TMqttClient> target(client);
    QMetaObject::invokeMethod(
        client, [target, call = std::move(call)] {
            if (target)
                call(target);
        },
        Qt::QueuedConnection);
}

} // namespace

TMqttClient::TMqttClient(QObject* parent) : QObject(parent)
{
    InitialiseLibrary();
}

TMqttClient::~TMqttClient()
{
    // If Start never made a client, there is nothing to release.
    if (!FClient)
        return;
    mosquitto_disconnect(FClient);
    // Waits for the network thread to end after the disconnect.
    if (FLooping)
        mosquitto_loop_stop(FClient, false);
    mosquitto_destroy(FClient);
}

bool TMqttClient::Start(const TMqttEndpoint& endpoint, QString* error)
{
    const QByteArray id = endpoint.ClientId.toUtf8();
    // An empty id lets the library choose one; a clean session is required for that.
    FClient = mosquitto_new(id.isEmpty() ? nullptr : id.constData(), true, this);
    if (!FClient) {
        *error = QStringLiteral("the MQTT library could not start");
        return false;
    }
    mosquitto_int_option(FClient, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    // Retries start after 1 second and grow exponentially up to 60 seconds.
    mosquitto_reconnect_delay_set(FClient, FirstRetrySeconds, LastRetrySeconds, true);
    if (!endpoint.User.isEmpty())
        mosquitto_username_pw_set(FClient, endpoint.User.toUtf8().constData(),
                                  endpoint.Password.isEmpty() ? nullptr : endpoint.Password.toUtf8().constData());
    if (!endpoint.WillTopic.isEmpty())
        mosquitto_will_set(FClient, endpoint.WillTopic.toUtf8().constData(), int(endpoint.WillPayload.size()),
                           endpoint.WillPayload.constData(), AtLeastOnce, true);
    if (endpoint.Tls) {
        // An unreadable CA file fails here, with a reason the user can read.
        if (!endpoint.CaFile.isEmpty() && !QFileInfo(endpoint.CaFile).isReadable()) {
            *error = QStringLiteral("the CA file %1 can't be read").arg(endpoint.CaFile);
            return false;
        }
        const QByteArray caFile = endpoint.CaFile.toUtf8();
        if (mosquitto_tls_set(FClient, caFile.isEmpty() ? nullptr : caFile.constData(),
                              caFile.isEmpty() ? SystemAuthorities : nullptr, nullptr, nullptr, nullptr)
            != MOSQ_ERR_SUCCESS) {
            *error = QStringLiteral("TLS could not be set up");
            return false;
        }
        // The broker's host name is verified against its certificate.
        mosquitto_tls_insecure_set(FClient, false);
    }
    mosquitto_connect_callback_set(FClient, [](struct mosquitto*, void* self, int code) {
        Post(static_cast<TMqttClient*>(self), [code](TMqttClient* client) {
            // A nonzero code means the broker refused the connection; FConnected stays false.
            if (code != 0) {
                Q_EMIT client->Refused(QString::fromUtf8(mosquitto_connack_string(code)));
                return;
            }
            client->FConnected = true;
            Q_EMIT client->Connected();
        });
    });
    mosquitto_disconnect_callback_set(FClient, [](struct mosquitto*, void* self, int) {
        Post(static_cast<TMqttClient*>(self), [](TMqttClient* client) {
            // Disconnected follows only a connection that succeeded, so failed attempts emit
            // nothing.
            const bool was = client->FConnected;
            client->FConnected = false;
            if (was)
                Q_EMIT client->Disconnected();
        });
    });
    mosquitto_message_callback_set(FClient, [](struct mosquitto*, void* self, const struct mosquitto_message* message) {
        const QString topic = QString::fromUtf8(message->topic);
        // The topic and payload are copied on the network thread before the call is queued,
        // because the library's message is not kept after the callback.
        const QByteArray payload(static_cast<const char*>(message->payload), message->payloadlen);
        const bool retained = message->retain;
        Post(static_cast<TMqttClient*>(self),
             [topic, payload, retained](TMqttClient* client) { Q_EMIT client->Message(topic, payload, retained); });
    });
    // A failed TLS handshake reaches no callback but the log.
    mosquitto_log_callback_set(FClient, [](struct mosquitto*, void* self, int level, const char* text) {
        const QString line = QString::fromUtf8(text);
        if (level == MOSQ_LOG_ERR && (line.contains(QLatin1String("SSL")) || line.contains(QLatin1String("TLS"))))
            Post(static_cast<TMqttClient*>(self), [line](TMqttClient* client) { Q_EMIT client->Refused(line); });
    });
    // Not reached yet is no error: the network thread keeps trying. Why it can't be is said (a
    // failed TLS handshake is said by the log, below).
    const int reached = mosquitto_connect_async(FClient, endpoint.Host.toUtf8().constData(), endpoint.Port, KeepAliveSeconds);
    // Only a name-lookup failure and a system error are reported; any other result goes on to
    // start the thread.
    if (reached == MOSQ_ERR_EAI) {
        Post(this, [host = endpoint.Host](TMqttClient* client) {
            Q_EMIT client->Unreachable(QStringLiteral("the host %1 can't be found").arg(host));
        });
    } else if (reached == MOSQ_ERR_ERRNO) {
        Post(this, [reason = QString::fromLocal8Bit(mosquitto_strerror(reached))](TMqttClient* client) {
            Q_EMIT client->Unreachable(reason);
        });
    }
    // On failure FLooping stays false, so the destructor destroys the client without stopping a
    // thread.
    if (mosquitto_loop_start(FClient) != MOSQ_ERR_SUCCESS) {
        *error = QStringLiteral("the MQTT network thread could not start");
        return false;
    }
    FLooping = true;
    return true;
}

bool TMqttClient::IsConnected() const
{
    return FConnected;
}

void TMqttClient::Publish(const QString& topic, const QByteArray& payload, bool retain)
{
    // Before the connection, or after it drops, the payload is dropped without a word.
    if (FClient && FConnected)
        mosquitto_publish(FClient, nullptr, topic.toUtf8().constData(), int(payload.size()), payload.constData(), AtLeastOnce, retain);
}

void TMqttClient::Subscribe(const QString& pattern)
{
    // Needs only a client, not a connection.
    if (FClient)
        mosquitto_subscribe(FClient, nullptr, pattern.toUtf8().constData(), AtLeastOnce);
}
