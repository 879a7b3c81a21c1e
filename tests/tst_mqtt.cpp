/*
 * Tests the program's MQTT remote against a real broker made for each test. It checks the parsing
 * of host names and broker addresses, the state and availability the program publishes, its Home
 * Assistant discovery configs, and commands sent to the screen and its groups. It also checks
 * errors published on the error topic, TLS with a password file, the setup dialog's Remote page,
 * and coming back after the broker. A TListener, a second client subscribed to every topic, plays
 * the other side; StoreWall writes the settings each test starts from, and TMain runs the program.
 * Broker traffic is asynchronous, so every check waits with a QTRY timeout.
 */
#include "ControllerFixture.h"

#include "platform/MqttClient.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// Another client on the broker: what was last said on every topic, and every error in order.
class TListener : public QObject
{
public:
    explicit TListener(const TBroker& broker, const QString& user = {}, const QString& password = {})
    {
        // Subscribes on every Connected signal, so that after a reconnect the listener hears
        // everything again.
        connect(&FClient, &TMqttClient::Connected, this, [this] { FClient.Subscribe("#"); });
        // The retained flag of Message is not taken, so retained and fresh values are stored
        // alike; an empty payload, such as a cleared retained topic, is stored as empty.
        connect(&FClient, &TMqttClient::Message, this, [this](const QString& topic, const QByteArray& payload) {
            Last.insert(topic, payload);
            // Any topic ending in /error counts, whichever screen or group it belongs to.
            if (topic.endsWith("/error"))
                Errors.append(QString::fromUtf8(payload));
        });
        TMqttEndpoint endpoint;
        endpoint.Host = "127.0.0.1";
        endpoint.Port = broker.Port;
        endpoint.Tls = broker.Tls;
        // The test authority; it is used only when the broker runs TLS.
        endpoint.CaFile = ORVANTA_TEST_DATA "/selfsigned.crt";
        endpoint.User = user;
        endpoint.Password = password;
        QString error;
        // The start error is not checked; a listener that can't start simply never becomes Ready.
        FClient.Start(endpoint, &error);
    }
    void Send(const QString& topic, const QByteArray& payload, bool retain = false) { FClient.Publish(topic, payload, retain); }
    bool Ready() const { return FClient.IsConnected(); }
    // The JSON last published on orvanta/NAME/state, with the name as given; an empty object until
    // one arrives or when it does not parse.
    QJsonObject State(const QString& name) const { return QJsonDocument::fromJson(Last.value("orvanta/" + name + "/state")).object(); }

    QHash<QString, QByteArray> Last;
    QStringList Errors;

private:
    TMqttClient FClient;
};

void StoreWall(const TBroker& broker, const QMap<QString, QString>& more = {})
{
    // Three sites, this broker, the name wall and the groups lobby and floor-2; more adds or
    // overrides keys, for example {"Mqtt/Name", "Lobby 1"}.
    StoreSites({"One", "Two", "Three"}, {"http://one/", "http://two/", "http://three/"});
    QSettings stored(ConfigFile(), QSettings::IniFormat);
    stored.setValue("Mqtt/Broker", broker.Url());
    stored.setValue("Mqtt/Name", "wall");
    stored.setValue("Mqtt/Groups", "lobby,floor-2");
    for (auto it = more.begin(); it != more.end(); ++it)
        stored.setValue(it.key(), it.value());
}

// Home Assistant's own rules for what it reads (its MQTT discovery and select code): a discovery
// topic's ids of [a-zA-Z0-9_-] alone, a select's options distinct, of 1 to 255 characters, never
// "none" (read as no option), and its state one of them.
const QRegularExpression HomeAssistantTopic(R"(^homeassistant/\w+/(?:[a-zA-Z0-9_-]+/)?[a-zA-Z0-9_-]+/config$)");

QString OptionFault(const QStringList& options)
{
    QSet<QString> seen;
    for (const QString& option : options) {
        if (option.isEmpty() || option.toUcs4().size() > 255 || option.compare("none", Qt::CaseInsensitive) == 0
            || option != option.trimmed() || option.contains('\n') || seen.contains(option))
            return option;
        seen.insert(option);
    }
    return {};
}

} // namespace

// The program on a real mosquitto broker: it says it is there and what it shows, takes the
// commands sent to it and to its groups, refuses what it can't do on its error topic, and
// comes back after the broker was gone.
class TestMqtt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test, so settings stored by one test never reach the next.
    void init() { RemoveConfig(); }

    // Host names become names safe for a topic: lower case, with dots, + and # wildcards and the /
    // separator each turned into _.
    void namesFromTheHost_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "kiosk-3" << "kiosk-3";
        QTest::newRow("upper case and dots") << "Lobby.Example.ORG" << "lobby_example_org";
        QTest::newRow("wildcards") << "a+b#c/d" << "a_b_c_d";
    }
    void namesFromTheHost()
    {
        QFETCH(QString, host);
        QFETCH(QString, name);
        QCOMPARE(TMqttRemote::NameFrom(host), name);
    }

    void brokerAddresses_data()
    {
        QTest::addColumn<QString>("broker");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("tls");
        QTest::newRow("mqtt") << "mqtt://broker.lan" << true << 1883 << false;
        QTest::newRow("mqtts with port") << "mqtts://broker.lan:9883" << true << 9883 << true;
        QTest::newRow("other scheme") << "http://broker.lan" << false << 0 << false;
        QTest::newRow("no host") << "mqtt://" << false << 0 << false;
        QTest::newRow("a path") << "mqtt://broker.lan/x" << false << 0 << false;
    }
    void brokerAddresses()
    {
        QFETCH(QString, broker);
        QFETCH(bool, usable);
        QFETCH(int, port);
        QFETCH(bool, tls);
        QString error;
        const std::optional<TMqttEndpoint> endpoint = TMqttRemote::EndpointOf(broker, &error);
        QCOMPARE(endpoint.has_value(), usable);
        if (!usable) {
            QVERIFY(error.contains(broker));
            return;
        }
        QCOMPARE(endpoint->Port, port);
        QCOMPARE(endpoint->Tls, tls);
    }

    void saysItIsThereAndWhatItShows()
    {
        TBroker broker;
        StoreWall(broker);
        TMain main;
        TListener listener(broker);
        // Availability goes online once the program is connected; the state counts sites from 1,
        // so shown 1 is the first site.
        QTRY_COMPARE_WITH_TIMEOUT(listener.Last.value("orvanta/wall/availability"), QByteArray("online"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!listener.State("wall").isEmpty(), 20000);
        const QJsonObject state = listener.State("wall");
        QCOMPARE(state.value("shown").toInt(), 1);
        QCOMPARE(state.value("title").toString(), QStringLiteral("One"));
        QCOMPARE(state.value("cycling").toBool(), false);
        QCOMPARE(state.value("screen").toString(), QStringLiteral("on"));
        QCOMPARE(state.value("sites").toArray().size(), 3);
        QCOMPARE(state.value("sites").toArray().at(2).toObject().value("title").toString(), QStringLiteral("Three"));
        // SelectPage counts from 0: page 2 is published as shown 3.
        main->SelectPage(2);
        QTRY_COMPARE_WITH_TIMEOUT(listener.State("wall").value("shown").toInt(), 3, 20000);
        main.Free();
        // Freeing the program leaves availability offline on the broker.
        QTRY_COMPARE_WITH_TIMEOUT(listener.Last.value("orvanta/wall/availability"), QByteArray("offline"), 20000);
    }

    // Home Assistant finds the screen: one device, its controls on the screen's own topics, the
    // site list as the select's options, sent again when the list changes.
    void homeAssistantFindsTheScreen()
    {
        TBroker broker;
        StoreWall(broker);
        TMain main;
        TListener listener(broker);
        const auto config = [&listener](const QString& object) {
            return QJsonDocument::fromJson(listener.Last.value("homeassistant/" + object + "/config")).object();
        };
        // Waits for the state sensor's config, taken as the sign that the discovery configs are
        // in.
        QTRY_VERIFY_WITH_TIMEOUT(!config("sensor/orvanta_wall/state").isEmpty(), 20000);
        QStringList objects;
        // Each discovery topic becomes its component and its config's name, e.g.
        // homeassistant/select/orvanta_wall/site/config gives "select Site".
        for (auto it = listener.Last.cbegin(); it != listener.Last.cend(); ++it) {
            if (it.key().startsWith("homeassistant/"))
                objects.append(it.key().section('/', 1, 1) + ' ' + config(it.key().section('/', 1, 3)).value("name").toString());
        }
        objects.sort();
        QCOMPARE(objects, (QStringList{"button Next", "button Previous", "button Reload", "button Screenshot", "image Screenshot",
                                       "select Site", "sensor State", "switch Cycling", "switch Full screen", "switch Screen"}));
        const QJsonObject site = config("select/orvanta_wall/site");
        QCOMPARE(site.value("command_topic").toString(), QStringLiteral("orvanta/wall/set/site"));
        QCOMPARE(site.value("availability_topic").toString(), QStringLiteral("orvanta/wall/availability"));
        QCOMPARE(site.value("options").toVariant().toStringList(), (QStringList{"One", "Two", "Three"}));
        QCOMPARE(site.value("device").toObject().value("identifiers").toArray().at(0).toString(), QStringLiteral("orvanta_wall"));
        QCOMPARE(site.value("device").toObject().value("model").toString(), QStringLiteral("Orvanta"));
        QCOMPARE(config("switch/orvanta_wall/screen").value("command_topic").toString(), QStringLiteral("orvanta/wall/set/screen"));
        // What Home Assistant sends for the select and a button is carried out.
        listener.Send("orvanta/wall/set/site", "Three");
        QTRY_COMPARE_WITH_TIMEOUT(main->CurrentIndex(), 2, 20000);
        TFakeWebBrowser::Journal().clear();
        // The reload button's own payload_press is sent back, whatever it is; the fake browser's
        // journal then records a Refresh2 of the site shown.
        listener.Send("orvanta/wall/set/reload", config("button/orvanta_wall/reload").value("payload_press").toString().toUtf8());
        QTRY_VERIFY_WITH_TIMEOUT(TFakeWebBrowser::Journal().contains("http://three/ Refresh2"), 20000);
        // A title changed in the settings publishes the select's options again.
        main.Settings()->Titles[1] = "Deux";
        QTRY_COMPARE_WITH_TIMEOUT(config("select/orvanta_wall/site").value("options").toVariant().toStringList(),
                                  (QStringList{"One", "Deux", "Three"}), 20000);
        QCOMPARE(listener.Errors, QStringList());
    }

    // Names and titles Home Assistant reads wrongly as they are: every config is accepted by its
    // rules, every site can be chosen from its select, and the select shows the site shown.
    void homeAssistantTakesAnyNameAndTitle()
    {
        TBroker broker;
        // A name with a space, and titles these rules refuse as they are: a duplicate, an empty
        // one, digits only, 300 characters and None.
        StoreWall(broker, {{"Mqtt/Name", "Lobby 1"}});
        StoreSites({"Dashboard", "Dashboard", "", "2024", QString(300, 'x'), "None"},
                   {"http://one/", "http://two/", "http://three/", "http://four/", "http://five/", "http://six/"});
        TMain main;
        TListener listener(broker);
        // NodeId makes an id safe for a topic out of the name; "Lobby 1" and "Lobby.1" must not
        // give the same id.
        const QString select = "homeassistant/select/orvanta_" + THomeAssistantDiscovery::NodeId("Lobby 1") + "/site/config";
        // The state topic, unlike the discovery ids, uses the name as given.
        QTRY_VERIFY_WITH_TIMEOUT(listener.Last.contains(select) && !listener.State("Lobby 1").isEmpty(), 20000);
        QCOMPARE(THomeAssistantDiscovery::NodeId("Lobby 1") == THomeAssistantDiscovery::NodeId("Lobby.1"), false);
        for (auto it = listener.Last.cbegin(); it != listener.Last.cend(); ++it) {
            if (it.key().startsWith("homeassistant/"))
                QVERIFY2(HomeAssistantTopic.match(it.key()).hasMatch(), qPrintable(it.key()));
        }
        const QJsonObject config = QJsonDocument::fromJson(listener.Last.value(select)).object();
        const QStringList options = config.value("options").toVariant().toStringList();
        QCOMPARE(options.size(), 6);
        QCOMPARE(OptionFault(options), QString());
        // The duplicate gets " (2)" and the empty title falls back to its address; the last two
        // options only have to pass OptionFault.
        QCOMPARE(options.mid(0, 4), (QStringList{"Dashboard", "Dashboard (2)", "http://three/", "2024"}));
        // Each option sent back selects its site by position, and the state's option then reports
        // it as sent.
        for (int site = 0; site < options.size(); ++site) {
            listener.Send(config.value("command_topic").toString(), options.at(site).toUtf8());
            QTRY_COMPARE_WITH_TIMEOUT(main->CurrentIndex(), site, 20000);
            QTRY_COMPARE_WITH_TIMEOUT(listener.State("Lobby 1").value("option").toString(), options.at(site), 20000);
        }
        QCOMPARE(listener.Errors, QStringList());
    }

    // Home Assistant started again, or the screen renamed: the configs are there again, and the
    // old name leaves nothing behind on the broker.
    void homeAssistantKeepsTheScreen()
    {
        TBroker broker;
        StoreWall(broker);
        const QString wallConfig = "homeassistant/select/orvanta_wall/site/config";
        {
            TMain main;
            TListener listener(broker);
            QTRY_VERIFY_WITH_TIMEOUT(!listener.Last.value(wallConfig).isEmpty(), 20000);
            // An empty retained message clears the config on the broker, and the listener stores
            // it as empty.
            listener.Send(wallConfig, QByteArray(), true);
            QTRY_VERIFY_WITH_TIMEOUT(listener.Last.value(wallConfig).isEmpty(), 20000);
            // "online" on homeassistant/status must bring the configs back.
            listener.Send("homeassistant/status", "online");
            QTRY_VERIFY_WITH_TIMEOUT(!listener.Last.value(wallConfig).isEmpty(), 20000);
        }
        // Renamed from wall to hall between two runs: the new configs appear, and the config,
        // state and availability of the old name are emptied on the broker.
        QSettings(ConfigFile(), QSettings::IniFormat).setValue("Mqtt/Name", "hall");
        TMain renamed;
        TListener listener(broker);
        QTRY_VERIFY_WITH_TIMEOUT(listener.Last.contains("homeassistant/select/orvanta_hall/site/config"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(listener.Last.value(wallConfig).isEmpty() && listener.Last.value("orvanta/wall/state").isEmpty()
                                     && listener.Last.value("orvanta/wall/availability").isEmpty(),
                                 20000);
    }

    // A picture of the window, renewed by itself where the administrator asks for it.
    void screenshotsByThemselves()
    {
        TBroker broker;
        // An interval of 5 makes the program publish screenshots without being asked; the payload
        // is checked for the PNG signature.
        StoreWall(broker, {{"Mqtt/ScreenshotInterval", "5"}});
        TMain main;
        TListener listener(broker);
        QTRY_VERIFY_WITH_TIMEOUT(listener.Last.value("orvanta/wall/screenshot").startsWith("\x89PNG"), 20000);
    }

    // A command the broker kept (sent with the retain flag) is not one: not obeyed at start, said once.
    void aRetainedCommandIsNotCarriedOut()
    {
        TBroker broker;
        StoreWall(broker);
        // The sender connects first and leaves a retained show command, which the program receives
        // as retained when it subscribes.
        TListener sender(broker);
        QTRY_VERIFY_WITH_TIMEOUT(sender.Ready(), 20000);
        sender.Send("orvanta/wall/set/show", "2", true);
        TMain main;
        // Exactly one error is published, and the first site stays shown.
        QTRY_COMPARE_WITH_TIMEOUT(sender.Errors.size(), 1, 20000);
        QVERIFY2(sender.Errors.first().startsWith("show: a retained command is not carried out"), qPrintable(sender.Errors.first()));
        QCOMPARE(main->CurrentIndex(), 0);
    }

    // Over TLS with a password: the broker's certificate is checked against CaFile, the password
    // file must be the user's alone, and what the broker refuses is said.
    void tlsAndPassword_data()
    {
        // Rows give the password written to the file, the authority the program trusts, whether
        // others may read the password file, and a fragment of what the program says (empty when
        // it connects).
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("authority");
        QTest::addColumn<bool>("othersRead");
        QTest::addColumn<QString>("said");
        QTest::newRow("all right") << "s3cret" << "selfsigned" << false << "";
        QTest::newRow("wrong password") << "wrong" << "selfsigned" << false << "refused";
        QTest::newRow("untrusted certificate") << "s3cret" << "other" << false << "refused";
        QTest::newRow("password file others read") << "s3cret" << "selfsigned" << true << "can be read by others";
    }
    void tlsAndPassword()
    {
        QFETCH(QString, password);
        QFETCH(QString, authority);
        QFETCH(bool, othersRead);
        QFETCH(QString, said);
        // The broker accepts only user screen with password s3cret.
        TBroker broker("screen", "s3cret");
        QTemporaryDir folder;
        const QString passwordFile = folder.filePath("password");
        QFile file(passwordFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(password.toUtf8() + "\n");
        file.close();
        // Owner read and write only; othersRead adds read for others, which the program refuses.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | (othersRead ? QFile::ReadOther : QFile::Permissions()));
        StoreWall(broker, {{"Mqtt/User", "screen"}, {"Mqtt/PasswordFile", passwordFile},
                           {"Mqtt/CaFile", QString(ORVANTA_TEST_DATA "/%1.crt").arg(authority)}});
        TMain main;
        // The remote exists even when it cannot connect; what went wrong is read from Said.
        QVERIFY(main->Mqtt);
        if (said.isEmpty()) {
            TListener listener(broker, "screen", "s3cret");
            QTRY_COMPARE_WITH_TIMEOUT(listener.Last.value("orvanta/wall/availability"), QByteArray("online"), 20000);
            // Nothing at all is said when the connection succeeds.
            QCOMPARE(main->Mqtt->Said().size(), 0);
            return;
        }
        // Each failing case says exactly one thing.
        QTRY_COMPARE_WITH_TIMEOUT(main->Mqtt->Said().size(), 1, 20000);
        QVERIFY2(main->Mqtt->Said().begin()->contains(said), qPrintable(*main->Mqtt->Said().begin()));
    }

    // The Remote page connects to a broker; the typed password is used (and kept in the keyring
    // where there is one), never written to the settings file; the page says how it stands.
    void theSetupDialogConnects()
    {
        TBroker broker("screen", "s3cret");
        StoreSites({"One"}, {"http://one/"});
        TMain main;
        // No broker stored, so there is no remote until the dialog sets one.
        QVERIFY(!main->Mqtt);
        RunSetup(main, main.Form()->SetupOptionsMenuItem, [&](TfrmSetup* dialog) {
            QCOMPARE(dialog->lblMqttStatus->text(), QStringLiteral("MQTT is off."));
            dialog->edtMqttBroker->setText(broker.Url());
            dialog->edtMqttUser->setText("screen");
            dialog->edtMqttPassword->setText("s3cret");
            dialog->edtMqttName->setText("wall");
            dialog->edtMqttCaFile->setText(ORVANTA_TEST_DATA "/selfsigned.crt");
            dialog->btnOk->click();
        });
        TListener listener(broker, "screen", "s3cret");
        QTRY_COMPARE_WITH_TIMEOUT(listener.Last.value("orvanta/wall/availability"), QByteArray("online"), 20000);
        RunSetup(main, main.Form()->SetupOptionsMenuItem, [&](TfrmSetup* dialog) {
            // Without a keyring the page says the password lives until the program ends.
            QCOMPARE(dialog->lblMqttStatus->text().startsWith(QStringLiteral("Connected to %1 as wall.").arg(broker.Url())), true);
            // ORVANTA_TEST_KEYRING set means this run has a keyring.
            QCOMPARE(dialog->lblMqttStatus->text().contains("no keyring"), !qEnvironmentVariableIsSet("ORVANTA_TEST_KEYRING"));
            // The typed password is not shown again when the dialog reopens.
            QCOMPARE(dialog->edtMqttPassword->text(), QString());
        });
        // Something is said only where there is no keyring.
        QCOMPARE(main->Mqtt->Said().isEmpty(), qEnvironmentVariableIsSet("ORVANTA_TEST_KEYRING"));
        main.Free();
        QTRY_COMPARE_WITH_TIMEOUT(listener.Last.value("orvanta/wall/availability"), QByteArray("offline"), 20000);
        // The next start takes the password from the keyring; with none, the broker refuses.
        TMain again;
        QVERIFY(again->Mqtt);
        if (qEnvironmentVariableIsSet("ORVANTA_TEST_KEYRING"))
            QTRY_COMPARE_WITH_TIMEOUT(listener.Last.value("orvanta/wall/availability"), QByteArray("online"), 20000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(again->Mqtt->Status().contains("not authorised"), 20000);
        again.Free();
        const QSettings stored(ConfigFile(), QSettings::IniFormat);
        QCOMPARE(stored.value("Mqtt/Broker").toString(), broker.Url());
        QCOMPARE(stored.value("Mqtt/User").toString(), QStringLiteral("screen"));
        // The settings keep the broker and user, but no password file, and the password appears
        // nowhere in the file.
        QVERIFY(!stored.contains("Mqtt/PasswordFile"));
        QFile file(ConfigFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("s3cret"));
    }

    // The Remote page refuses an address that can't be read, and says when a host can't be found.
    void theRemotePageSaysWhatIsWrong()
    {
        StoreSites({"One"}, {"http://one/"});
        TMessageLog messages;
        TMain main;
        RunSetup(main, main.Form()->SetupRemoteMenuItem, [&](TfrmSetup* dialog) {
            // An address without a scheme is refused in a message, and the dialog stays open with
            // the broker field focused; an unknown host is accepted, and the remote's status later
            // says it can't be found.
            dialog->edtMqttBroker->setText("broker.lan");
            dialog->btnOk->click();
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->focusWidget(), dialog->edtMqttBroker);
            dialog->edtMqttBroker->setText("mqtt://no-such-host.invalid");
            dialog->btnOk->click();
            QVERIFY(!dialog->isVisible());
        });
        QCOMPARE(messages.Texts(), QStringList{"Broker=broker.lan is not mqtt://HOST[:PORT] or mqtts://HOST[:PORT]. Leave it empty for no MQTT."});
        QVERIFY(main->Mqtt);
        QTRY_VERIFY_WITH_TIMEOUT(main->Mqtt->Status().contains("the host no-such-host.invalid can't be found"), 20000);
    }

    // Each row gives the topic, the payload, then either the state key and value expected or a
    // call the fake browser must record. Starting on site 1 of 3, next gives 2 and previous wraps
    // to 3; the groups lobby and floor-2 act as the screen's own topics do.
    void commands_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("call");
        QTest::newRow("show by number") << "orvanta/wall/set/show" << QByteArray("2") << "shown" << "2" << "";
        QTest::newRow("show by title") << "orvanta/wall/set/show" << QByteArray("Three") << "shown" << "3" << "";
        QTest::newRow("next") << "orvanta/wall/set/next" << QByteArray() << "shown" << "2" << "";
        QTest::newRow("previous") << "orvanta/wall/set/previous" << QByteArray() << "shown" << "3" << "";
        QTest::newRow("reload shown") << "orvanta/wall/set/reload" << QByteArray() << "" << "" << "http://one/ Refresh2";
        QTest::newRow("reload all") << "orvanta/wall/set/reload" << QByteArray("all") << "" << "" << "http://three/ Refresh2";
        QTest::newRow("home of one") << "orvanta/wall/set/home" << QByteArray("Two") << "" << "" << "http://two/ Navigate http://two/";
        QTest::newRow("cycling on") << "orvanta/wall/set/cycling" << QByteArray("ON") << "cycling" << "true" << "";
        QTest::newRow("full screen") << "orvanta/wall/set/fullscreen" << QByteArray("ON") << "fullscreen" << "true" << "";
        QTest::newRow("screen off") << "orvanta/wall/set/screen" << QByteArray("OFF") << "screen" << "off" << "";
        QTest::newRow("to a group") << "orvanta/group/lobby/set/show" << QByteArray("3") << "shown" << "3" << "";
        QTest::newRow("to another group") << "orvanta/group/floor-2/set/next" << QByteArray() << "shown" << "2" << "";
    }
    void commands()
    {
        QFETCH(QString, topic);
        QFETCH(QByteArray, payload);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, call);
        TBroker broker;
        StoreWall(broker);
        TMain main;
        TListener listener(broker);
        // Waits for the first state so that the command is not sent before the program listens;
        // the journal is cleared of what the start loaded.
        QTRY_VERIFY_WITH_TIMEOUT(listener.Ready() && !listener.State("wall").isEmpty(), 20000);
        TFakeWebBrowser::Journal().clear();
        listener.Send(topic, payload);
        if (!key.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(listener.State("wall").value(key).toVariant().toString(), value, 20000);
        if (!call.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(TFakeWebBrowser::Journal().contains(call), 20000);
        QCOMPARE(listener.Errors, QStringList());
    }

    // A picture of the window, not retained.
    void screenshot()
    {
        TBroker broker;
        StoreWall(broker);
        TMain main;
        TListener listener(broker);
        QTRY_VERIFY_WITH_TIMEOUT(listener.Ready() && !listener.State("wall").isEmpty(), 20000);
        listener.Send("orvanta/wall/set/screenshot", QByteArray());
        QTRY_VERIFY_WITH_TIMEOUT(listener.Last.value("orvanta/wall/screenshot").startsWith("\x89PNG"), 20000);
        QImage picture;
        QVERIFY(picture.loadFromData(listener.Last.value("orvanta/wall/screenshot"), "PNG"));
        // The picture is taken at device pixels: the window's size times its ratio, e.g. 800x600
        // at 2 gives 1600x1200.
        QCOMPARE(picture.size(), main.Form()->size() * main.Form()->devicePixelRatio());
    }

    // Each reason starts the error published. 64 KiB is the largest payload, so one byte more is
    // refused; bytes that are not UTF-8 still reach the site lookup. Control bytes and NUL come
    // back escaped, so the error holds none of them raw.
    void badCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("reason");
        QTest::newRow("unknown") << "launch" << QByteArray("rocket") << "launch: unknown command";
        QTest::newRow("show nothing") << "show" << QByteArray() << "show: the payload must name a site";
        QTest::newRow("show no such number") << "show" << QByteArray("9") << "show: there is no site \"9\"";
        QTest::newRow("show zero") << "show" << QByteArray("0") << "show: there is no site \"0\"";
        QTest::newRow("show no such title") << "show" << QByteArray("Four") << "show: there is no site \"Four\"";
        QTest::newRow("reload no such site") << "reload" << QByteArray("-1") << "reload: there is no site";
        QTest::newRow("cycling maybe") << "cycling" << QByteArray("maybe") << "cycling: the payload must be ON or OFF";
        QTest::newRow("over 64 KiB") << "show" << QByteArray(64 * 1024 + 1, '1') << "show: the payload is over 64 KiB";
        QTest::newRow("not UTF-8") << "show" << QByteArray("\xff\xfe\x00", 3) << "show: there is no site";
        QTest::newRow("one level too many") << "show/x" << QByteArray("2") << "show/x: unknown command";
        QTest::newRow("lines and escapes") << "show" << QByteArray("a\nb\x1b[2J\0", 8) << "show: there is no site \"a\\nb\\x1b[2J\\x00\"";
    }
    void badCommands()
    {
        QFETCH(QString, command);
        QFETCH(QByteArray, payload);
        QFETCH(QString, reason);
        TBroker broker;
        StoreWall(broker);
        TMessageLog messages;
        TMain main;
        TListener listener(broker);
        QTRY_VERIFY_WITH_TIMEOUT(listener.Ready() && !listener.State("wall").isEmpty(), 20000);
        TFakeWebBrowser::Journal().clear();
        listener.Send("orvanta/wall/set/" + command, payload);
        QTRY_COMPARE_WITH_TIMEOUT(listener.Errors.size(), 1, 20000);
        QVERIFY2(listener.Errors.first().startsWith(reason), qPrintable(listener.Errors.first()));
        // A bad command changes nothing: the first site stays shown, the browser gets no call and
        // no message is shown.
        QCOMPARE(main->CurrentIndex(), 0);
        QCOMPARE(TFakeWebBrowser::Journal(), QStringList());
        QCOMPARE(messages.Messages.size(), 0);
    }

    // What the administrator manages can't be switched from afar either.
    void lockedSettingsStayAsTheyAre()
    {
        TBroker broker;
        StoreWall(broker);
        // Settings locked by the system config; cleared at the end so that later tests are not
        // locked.
        WriteSystemConfig("[Settings]\nLocked=true\n");
        TMain main;
        TListener listener(broker);
        QTRY_VERIFY_WITH_TIMEOUT(listener.Ready() && !listener.State("wall").isEmpty(), 20000);
        listener.Send("orvanta/wall/set/cycling", "ON");
        QTRY_COMPARE_WITH_TIMEOUT(listener.Errors, QStringList{"cycling: Your administrator manages these settings."}, 20000);
        QVERIFY(!main.Settings()->TimerCycleEnabled);
        WriteSystemConfig({});
    }

    // A broker gone and back: the program runs on, and says again that it is there.
    void comesBackAfterTheBroker()
    {
        TBroker broker;
        StoreWall(broker);
        TMain main;
        {
            TListener listener(broker);
            QTRY_COMPARE_WITH_TIMEOUT(listener.Last.value("orvanta/wall/availability"), QByteArray("online"), 20000);
        }
        // The page is changed while the broker is down, and the state published after it returns
        // must show it.
        broker.Stop();
        main->SelectPage(1);
        QVERIFY(broker.Start());
        TListener listener(broker);
        // The longer timeout allows for the growing wait between connection attempts while the
        // broker was gone.
        QTRY_COMPARE_WITH_TIMEOUT(listener.Last.value("orvanta/wall/availability"), QByteArray("online"), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(listener.State("wall").value("shown").toInt(), 2, 20000);
    }
};

ORVANTA_TEST_MAIN(TestMqtt)
#include "tst_mqtt.moc"
