/*
 * Tests the About box and the hyperlink labels used in it. Labels made into links highlight on
 * hover, open their address once a click and then look normal again. The box shows the version
 * record, sizes the title by its length, reveals hidden pages when words are typed, and gives the
 * main form back each time it closes. RunAboutBox drives the box, which only returns once it
 * closes, from a polling timer. What a link opens is read from TShellLog's Targets and not opened
 * for real.
 */
#include "ControllerFixture.h"

#include "platform/VersionRecord.h"
#include "shared/KestException.h"
#include "shared/KestViewAbout.h"
#include "shared/KestViewEasterEggs.h"
#include "shared/LibHyperlink.h"
#include "views/ViewMain.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTimer>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>
#include <functional>

namespace {

void MoveOver(QWidget* widget)
{
    // A move with no buttons pressed, at (1,1) inside the widget, sent straight to it so that the
    // hover handling sees the pointer enter without a real cursor.
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

bool Highlighted(const QLabel* label)
{
    // Highlighted means underlined with pure blue text; Normal below is the opposite look, not
    // underlined and black.
    return label->font().underline() && label->palette().color(QPalette::WindowText) == QColor(0, 0, 255);
}

bool Normal(const QLabel* label)
{
    return !label->font().underline() && label->palette().color(QPalette::WindowText) == QColor(0, 0, 0);
}

// Runs the About box; `answer` acts on it once it is open and must close it.
void RunAboutBox(const std::function<void(TfrmAbout*)>& answer, const std::function<void()>& open = [] { ShowAboutBox(false); })
{
    // open() returns only once the box has closed, so the box is found from a 10 ms timer that
    // runs inside its loop; answered keeps answer from running again on a later tick while the box
    // is still visible.
    bool answered = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* about = qobject_cast<TfrmAbout*>(window);
            if (about && about->isVisible() && !answered) {
                answered = true;
                answer(about);
                // A failed check must not leave the box open.
                if (about->ModalResult == 0)
                    about->ModalResult = 2;
            }
        }
    });
    poll.start(10);
    open();
    // Fails where open() returned without the box ever being seen visible.
    QVERIFY(answered);
}

} // namespace

class TestAbout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the parent of the labels (a frame or a group box), the widgets the pointer
    // moves over in order, and the links left highlighted. Over a frame, moving back onto the
    // parent clears the highlight; over a group box the highlight stays.
    void hoverOverLinks_data()
    {
        QTest::addColumn<bool>("panelParent");
        QTest::addColumn<QStringList>("moves");
        QTest::addColumn<QStringList>("highlighted");
        QTest::newRow("onto one link") << true << QStringList{"a"} << QStringList{"a"};
        QTest::newRow("from link to link") << true << QStringList{"a", "b"} << QStringList{"b"};
        QTest::newRow("back onto the panel") << true << QStringList{"a", "b", "parent"} << QStringList{};
        QTest::newRow("over a plain label") << true << QStringList{"a", "plain"} << QStringList{"a"};
        QTest::newRow("group box keeps the link") << false << QStringList{"a", "parent"} << QStringList{"a"};
        QTest::newRow("group box, link to link") << false << QStringList{"a", "b"} << QStringList{"b"};
    }
    void hoverOverLinks()
    {
        QFETCH(bool, panelParent);
        QFETCH(QStringList, moves);
        QWidget window;
        QWidget* parent = panelParent ? static_cast<QWidget*>(new QFrame(&window)) : new QGroupBox(&window);
        auto* a = new QLabel("a", parent);
        auto* b = new QLabel("b", parent);
        auto* plain = new QLabel("plain", parent);
        // A plain label with red text of its own shows that hovering the links never repaints
        // other labels.
        QPalette red = plain->palette();
        red.setColor(QPalette::WindowText, Qt::red);
        plain->setPalette(red);
        LabelToLink(a, "http://a.example/");
        LabelToLink(b, "http://b.example/");
        // A label made into a link is not underlined until the pointer is over it.
        QVERIFY(!a->font().underline());
        const QMap<QString, QWidget*> targets{{"a", a}, {"b", b}, {"plain", plain}, {"parent", parent}};
        // Every name used in the rows is a key here, so value() never gives null.
        for (const QString& move : moves)
            MoveOver(targets.value(move));
        QFETCH(QStringList, highlighted);
        for (QLabel* link : {a, b})
            QCOMPARE(Highlighted(link), highlighted.contains(link->text()));
        QCOMPARE(plain->palette().color(QPalette::WindowText), QColor(Qt::red));
        QVERIFY(!plain->font().underline());
    }

    void clickOpensTheLinkAndResetsIt()
    {
        // One click opens the address once and puts the link back to its normal look, while it
        // keeps its pointing-hand cursor.
        TShellLog shell;
        QFrame panel;
        auto* a = new QLabel("a", &panel);
        LabelToLink(a, "mailto:someone@quenbrook.example");
        MoveOver(a);
        QVERIFY(Highlighted(a));
        QTest::mouseClick(a, Qt::LeftButton);
        QVERIFY(Normal(a));
        QCOMPARE(shell.Targets, QStringList{"mailto:someone@quenbrook.example"});
        QCOMPARE(a->cursor().shape(), Qt::PointingHandCursor);
    }

    // Opened once a click, and only when released over the link.
    void linkOpensOnceAClick_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("opened");
        QTest::newRow("click") << "click" << 1;
        QTest::newRow("double-click") << "double" << 1;
        QTest::newRow("dragged off before release") << "drag" << 0;
    }
    void linkOpensOnceAClick()
    {
        QFETCH(QString, gesture);
        TShellLog shell;
        QFrame panel;
        auto* a = new QLabel("a link", &panel);
        LabelToLink(a, "http://a.example/");
        // Shown and exposed, so that the mouse events reach a mapped widget.
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        if (gesture == "click") {
            QTest::mouseClick(a, Qt::LeftButton);
        } else if (gesture == "double") {
            // A click followed by a double click must still open only once, so the double click's
            // own press does not open again.
            QTest::mouseClick(a, Qt::LeftButton);
            QTest::mouseDClick(a, Qt::LeftButton);
        } else {
            QTest::mousePress(a, Qt::LeftButton);
            // Released at (-20,-20), outside the label, so nothing is opened.
            QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(-20, -20));
        }
        QTEST(int(shell.Targets.size()), "opened");
    }

    void versionRecord()
    {
        // ORVANTA_BINARY names the built program; its record must read as shown below as Version
        // 1.0 Build 250, with 0x00010000 giving the 1.0 and 250 the build.
        const TVersionRecord record = TVersionRecord::Read(qEnvironmentVariable("ORVANTA_BINARY"));
        QCOMPARE(record.FileVersionMS, quint32(0x00010000));
        QCOMPARE(record.FileVersionLS, quint32(250));
        TfrmAbout about;
        about.FillFrom("Orvanta", record.FileVersionMS, record.FileVersionLS, false);
        QCOMPARE(about.Version->text(), QStringLiteral("Version 1.0  Build 250"));
        // The version sits 8 pixels right of the product name, with their bottom edges level.
        QCOMPARE(about.Version->x(), about.ProductName->x() + about.ProductName->width() + 8);
        QCOMPARE(about.Version->geometry().bottom(), about.ProductName->geometry().bottom());
        QCOMPARE(about.lblEmail->text(), QStringLiteral("Orvanta@quenbrook.example"));
        QCOMPARE(about.lblEmail->toolTip(), QStringLiteral("mailto:Orvanta@quenbrook.example"));
        // Each link's tooltip is its address, built from SiteBaseAddress.
        QCOMPARE(about.lblDonation->toolTip(), SiteBaseAddress() + "software/donate.htm");
        QCOMPARE(about.lblSoftware->toolTip(), SiteBaseAddress() + "software");
        QCOMPARE(about.lblSite->toolTip(), SiteBaseAddress());
    }

    void fileWithoutARecord()
    {
        QTemporaryFile file;
        QVERIFY(file.open());
        // Plain text with no version record in it, so Read must throw.
        file.write("no record in here");
        file.close();
        QVERIFY_THROWS_EXCEPTION(EPlatformError, TVersionRecord::Read(file.fileName()));
        // Read once more to check the message, since the macro above checks only the type thrown.
        try {
            TVersionRecord::Read(file.fileName());
        } catch (const EPlatformError& error) {
            QCOMPARE(error.Message(), QStringLiteral("File contains no version information"));
        }
    }

    void titleSize_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("points");
        // A title of 10 characters gets 18 points and one of 11 gets 14, so the size changes
        // between those two lengths.
        QTest::newRow("10 characters") << "ABCDEFGHIJ" << 18;
        QTest::newRow("11 characters") << "ABCDEFGHIJK" << 14;
    }
    void titleSize()
    {
        QFETCH(QString, title);
        TfrmAbout about;
        about.FillFrom(title, 0x00010000, 250, true);
        QTEST(about.ProductName->font().pointSize(), "points");
        // With true as the last FillFrom argument, the donation link is hidden.
        QVERIFY(about.lblDonation->isHidden());
    }

    // Rows trace how typed words are matched. Letters of either case build a word. A wrong letter
    // spoils the rest of the word unless a digit clears it, and "[" counts as a letter. Escape
    // shows the About page again, and half a word shows nothing new. Typing the shown page's own
    // word again does not stop the next word from matching.
    void typedWordsRevealPages_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("small letters") << "author" << "AuthorPanel";
        QTest::newRow("capital letters") << "UPDATE" << "UpdatePanel";
        QTest::newRow("another word from a hidden page") << "updateaddresses" << "AddressesPanel";
        QTest::newRow("the shown page's word, then another") << "updateupdateauthor" << "AuthorPanel";
        QTest::newRow("after a wrong letter") << "uxupdate" << "AboutPanel";
        QTest::newRow("a digit clears") << "ux1update" << "UpdatePanel";
        QTest::newRow("bracket counts as a letter") << "[author" << "AboutPanel";
        QTest::newRow("escape brings the About page back") << "author\x1b" << "AboutPanel";
        QTest::newRow("half a word") << "auth" << "AboutPanel";
    }
    void typedWordsRevealPages()
    {
        QFETCH(QString, typed);
        TfrmAbout about;
        about.FillFrom("Orvanta", 0x00010000, 250, false);
        for (QChar key : typed)
            about.FormKeyPress(key);
        QTEST(about.ShownPanel()->objectName(), "shown");
        // The revealed page is placed inside HostPanel.
        QCOMPARE(about.ShownPanel()->parentWidget(), about.HostPanel);
    }

    // Per product: its key, and the file names of its information page, screenshot and download.
    // The last key comes from ProductKeyOf, which drops the apostrophe and the space of the title.
    void hiddenPagesOfEachProduct_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("shot");
        QTest::addColumn<QString>("zip");
        QTest::newRow("Orvanta") << "Orvanta" << "orvanta" << "orvanta" << "orvanta";
        QTest::newRow("Tolvenark") << "Tolvenark" << "tvk" << "tolvenark" << "tolvenark";
        QTest::newRow("Quenbrook's Tethra") << ProductKeyOf("Quenbrook's Tethra") << "tethra" << "tethra" << "tethra";
    }
    void hiddenPagesOfEachProduct()
    {
        QFETCH(QString, key);
        QFETCH(QString, info);
        QFETCH(QString, shot);
        QFETCH(QString, zip);
        QCOMPARE(ProductKeyOf("Quenbrook's Tethra"), QStringLiteral("QuenbrooksTethra"));
        TEasterEggsForm eggs;
        const QString base = "http://base.example/";
        eggs.FillPages(base, base + "software", key);
        const QString download = base + "software/download/" + zip + ".zip";
        QCOMPARE(eggs.DownloadUrl(), download);
        // Each heading follows an empty line and comes before its address; the list starts with
        // that empty line.
        QCOMPARE(eggs.Addresses->toPlainText().split('\n'),
                 (QStringList{"", "Information:", base + "software/" + info + ".htm", "", "Screenshot:",
                              base + "images/software_" + shot + ".jpg", "", "Download:", download}));
        // The label names the same program whatever the key.
        QCOMPARE(eggs.DownloadNowLabel->text(), QStringLiteral("Click here to download the latest version of Orvanta."));
        QVERIFY(!eggs.Image1->pixmap().isNull());
        TShellLog shell;
        // Clicking the label opens the download address, and only that.
        QTest::mouseClick(eggs.DownloadNowLabel, Qt::LeftButton);
        QCOMPARE(shell.Targets, QStringList{download});
    }

    void focusPassingToAnotherWindowCloses()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs a window system that moves the focus between windows");
        QWidget other;
        other.resize(200, 100);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        // Losing focus to another window ends the box with result 2, the same result as a refused
        // close request.
        RunAboutBox([&](TfrmAbout* about) {
            about->activateWindow();
            QTRY_VERIFY(about->isActiveWindow());
            other.activateWindow();
            QTRY_COMPARE(about->ModalResult, 2);
        });
    }

    // The main window's About box says which web engine the program runs on, as the engine
    // itself reports it.
    void namesTheWebEngine()
    {
        // TMain makes the main window; the second function opens the box through its About menu
        // item.
        TMain main;
        RunAboutBox(
            [](TfrmAbout* about) {
                QVERIFY(about->lblBuiltOn->isVisible());
                QVERIFY(about->lblBuiltOn->text().contains(QLatin1String(qWebEngineVersion())));
                QVERIFY(about->lblBuiltOn->text().contains("Chromium " + QLatin1String(qWebEngineChromiumVersion())));
                QVERIFY(about->lblBuiltOn->toolTip().contains(QLatin1String(qWebEngineChromiumSecurityPatchVersion())));
            },
            [&main] { main.Form()->AboutMenuItem->trigger(); });
    }

    // Ten rounds in a row, so that anything one opening leaves behind (a top-level window, a
    // panel) shows up on the next.
    void opensAndClosesTenTimes()
    {
        QWidget mainForm;
        mainForm.resize(400, 300);
        SetApplicationMainForm(&mainForm);
        mainForm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainForm));
        for (int i = 0; i < 10; ++i) {
            RunAboutBox([&](TfrmAbout* about) {
                // While the box is up, the main form is disabled, and it is enabled again once the
                // box has closed.
                QVERIFY(!mainForm.isEnabled());
                QCOMPARE(about->ProductName->text(), QStringLiteral("Orvanta"));
                QTRY_VERIFY(about->isActiveWindow());
                QTRY_COMPARE(QApplication::focusWidget(), about->OKButton);
                // Keys typed on the OK button reach the box's word matching; Escape then shows the
                // About page without closing the box.
                QTest::keyClicks(about->OKButton, "update");
                QCOMPARE(about->ShownPanel(), about->EasterEggs()->UpdatePanel);
                QTest::keyClick(about->OKButton, Qt::Key_Escape);
                QCOMPARE(about->ShownPanel(), about->AboutPanel);
                QVERIFY(about->isVisible());
                QCOMPARE(about->ModalResult, 0);
                // Even rounds close through OK with result 1, odd rounds through a close request
                // with result 2.
                if (i % 2 == 0) {
                    about->OKButton->click();
                    QCOMPARE(about->ModalResult, 1);
                } else {
                    // A close request is refused; the box fades out all the same.
                    about->close();
                    QVERIFY(about->isVisible());
                    QCOMPARE(about->ModalResult, 2);
                }
            });
            QVERIFY(mainForm.isEnabled());
            // Deferred deletes are run first, so that windows deleted late are gone; after that no
            // About box, hidden-pages form or stray panel may remain a top-level window.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            for (QWidget* window : QApplication::topLevelWidgets()) {
                QVERIFY(!qobject_cast<TfrmAbout*>(window));
                QVERIFY(!qobject_cast<TEasterEggsForm*>(window));
                QVERIFY2(!window->objectName().endsWith("Panel"), qPrintable(window->objectName()));
            }
        }
        // Cleared here because mainForm is destroyed at the end of this test.
        SetApplicationMainForm(nullptr);
    }
};

ORVANTA_TEST_MAIN(TestAbout)
#include "tst_about.moc"
