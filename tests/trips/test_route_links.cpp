// The route addresses of the web map services: each form's exact address, which form each menu
// item picks from the places present, places that must stay inside their part of the address, and
// the one character the Mapy form cannot keep inside a place.

#include <QtTest>

#include "trips/RouteLinks.h"

using namespace Trips;

// Checks RouteLink, which turns a menu item and three places (from, over, to) into an optional
// QUrl, and RouteItemCaption. opened() writes the result fully encoded, or "<nothing>" when no
// address comes back, so each case compares one string. The cases cover which places each form
// needs and uses, how a place is kept inside its part of the address, and the Mapy stop separator.
// Q_DECLARE_METATYPE lets RouteItem be a data column.
Q_DECLARE_METATYPE(Trips::RouteItem)

namespace
{

// Places shared by the cases: a null over, and all three places set.
const RoutePlaces kPrahaBrno{QStringLiteral("Praha"), QString(), QStringLiteral("Brno")};
const RoutePlaces kViaJihlava{QStringLiteral("Praha"), QStringLiteral("Jihlava"), QStringLiteral("Brno")};

QString opened(RouteItem item, const RoutePlaces& places)
{
    const std::optional<QUrl> url = RouteLink(item, places);
    return url ? url->toString(QUrl::FullyEncoded) : QStringLiteral("<nothing>");
}

} // namespace

class TestRouteLinks : public QObject
{
    Q_OBJECT

private slots:
    void itemsPickTheirForm_data();
    void itemsPickTheirForm();
    void placesStayInsideTheirPart_data();
    void placesStayInsideTheirPart();
    void greaterThanSplitsAMapyStop();
    void captions();
};

// The row lambda spreads the places over three string columns. The Google directions form needs
// both from and to and inserts over only when present. The document editor forms and the query
// forms drop over. Mapy keeps an empty over slot as two separators in a row. Amapy puts stop1
// after rt.
void TestRouteLinks::itemsPickTheirForm_data()
{
    QTest::addColumn<RouteItem>("item");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("over");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("address");
    const auto row = [](const char* name, RouteItem item, const RoutePlaces& p, const char* address) {
        QTest::newRow(name) << item << p.from << p.over << p.to << QString::fromUtf8(address);
    };
    row("Google maps, two places", RouteItem::GoogleMaps, kPrahaBrno,
        "https://www.google.com/maps/dir/Praha/Brno/");
    row("Google maps, with over", RouteItem::GoogleMaps, kViaJihlava,
        "https://www.google.com/maps/dir/Praha/Jihlava/Brno/");
    row("Google maps, no from", RouteItem::GoogleMaps,
        {QString(), QStringLiteral("Jihlava"), QStringLiteral("Brno")}, "<nothing>");
    row("Google maps, no to", RouteItem::GoogleMaps,
        {QStringLiteral("Praha"), QStringLiteral("Jihlava"), QString()}, "<nothing>");
    row("document editor, Czech, over unused", RouteItem::GoogleDirectionsCzech, kViaJihlava,
        "https://www.google.cz/maps/dir/Praha/Brno/");
    row("document editor, English, over unused", RouteItem::GoogleDirectionsEnglish, kViaJihlava,
        "https://www.google.com/maps/dir/Praha/Brno/");
    row("Mapy, empty over slot kept", RouteItem::Mapy, kPrahaBrno,
        "https://mapy.cz/#mm=ZP@sa=r@st=r@srq=route%28fast,toll%29:Praha%3E%3EBrno");
    row("Mapy, with over", RouteItem::Mapy, kViaJihlava,
        "https://mapy.cz/#mm=ZP@sa=r@st=r@srq=route%28fast,toll%29:Praha%3EJihlava%3EBrno");
    row("Mapy, no to", RouteItem::Mapy, {QStringLiteral("Praha"), QStringLiteral("Jihlava"), QString()},
        "<nothing>");
    row("Amapy, no over", RouteItem::Amapy, kPrahaBrno,
        "https://amapy.atlas.cz/#x=3481675@y=5587950@cs=2@sidx=4@pg=1,5@pl=@app=0@rf=Praha@rt=Brno");
    row("Amapy, destination before the stop", RouteItem::Amapy, kViaJihlava,
        "https://amapy.atlas.cz/"
        "#x=3481675@y=5587950@cs=2@sidx=4@pg=1,5@pl=@app=0@rf=Praha@rt=Brno@stop1=Jihlava");
    row("query, Czech", RouteItem::GoogleQueryCzech, kViaJihlava,
        "https://maps.google.cz/maps?hl=cs&f=d&source=s_d&saddr=Praha&daddr=Brno&btnG=Get+Directions");
    row("query, English", RouteItem::GoogleQueryEnglish, kPrahaBrno,
        "https://maps.google.com/maps?hl=en&f=d&source=s_d&saddr=Praha&daddr=Brno&btnG=Get+Directions");
    row("query, no from", RouteItem::GoogleQueryEnglish, {QString(), QString(), QStringLiteral("Brno")},
        "<nothing>");
    // Blanks count as a place and travel encoded.
    row("blank from is present", RouteItem::GoogleMaps,
        {QStringLiteral("  "), QString(), QStringLiteral("Brno")},
        "https://www.google.com/maps/dir/%20%20/Brno/");
    row("blank over is present", RouteItem::GoogleMaps,
        {QStringLiteral("Praha"), QStringLiteral(" "), QStringLiteral("Brno")},
        "https://www.google.com/maps/dir/Praha/%20/Brno/");
    row("trailing blank kept", RouteItem::GoogleMaps,
        {QStringLiteral("Brno "), QString(), QStringLiteral("Praha")},
        "https://www.google.com/maps/dir/Brno%20/Praha/");
}

void TestRouteLinks::itemsPickTheirForm()
{
    QFETCH(RouteItem, item);
    QFETCH(QString, from);
    QFETCH(QString, over);
    QFETCH(QString, to);
    QTEST(opened(item, {from, over, to}), "address");
}

// Each place is used as from, over and to at once. Its encoded form must be the same in every
// address, for example "í" as its UTF-8 bytes %C3%AD and "&" as %26.
void TestRouteLinks::placesStayInsideTheirPart_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("ampersand and diacritics")
        << QStringLiteral("Brno & okolí") << QStringLiteral("Brno%20%26%20okol%C3%AD");
    QTest::newRow("slash") << QStringLiteral("a/b") << QStringLiteral("a%2Fb");
    QTest::newRow("hash") << QStringLiteral("#1") << QStringLiteral("%231");
    QTest::newRow("percent") << QStringLiteral("50%") << QStringLiteral("50%25");
    QTest::newRow("at sign") << QStringLiteral("x@rt=y") << QStringLiteral("x%40rt%3Dy");
    QTest::newRow("apostrophe") << QStringLiteral("O'Neil") << QStringLiteral("O%27Neil");
}

void TestRouteLinks::placesStayInsideTheirPart()
{
    QFETCH(QString, place);
    QFETCH(QString, encoded);
    const RoutePlaces p{place, place, place};
    QCOMPARE(opened(RouteItem::GoogleMaps, p),
             QStringLiteral("https://www.google.com/maps/dir/%1/%1/%1/").arg(encoded));
    QCOMPARE(opened(RouteItem::GoogleQueryCzech, p),
             QStringLiteral(
                 "https://maps.google.cz/maps?hl=cs&f=d&source=s_d&saddr=%1&daddr=%1&btnG=Get+Directions")
                 .arg(encoded));
    QCOMPARE(opened(RouteItem::Mapy, p),
             QStringLiteral("https://mapy.cz/#mm=ZP@sa=r@st=r@srq=route%28fast,toll%29:%1%3E%1%3E%1")
                 .arg(encoded));
    QCOMPARE(
        opened(RouteItem::Amapy, p),
        QStringLiteral("https://amapy.atlas.cz/#x=3481675@y=5587950@cs=2@sidx=4@pg=1,5@pl=@app=0@rf=%1@rt=%1"
                       "@stop1=%1")
            .arg(encoded));
    // The place reads back whole from its part of the address.
    const QUrl query = *RouteLink(RouteItem::GoogleQueryEnglish, p);
    QCOMPARE(QUrlQuery(query).queryItemValue(QStringLiteral("saddr"), QUrl::FullyDecoded), place);
    const QUrl directions = *RouteLink(RouteItem::GoogleMaps, p);
    // Seven parts prove every "/" inside a place was encoded: "/maps/dir/a%2Fb/a%2Fb/a%2Fb/"
    // splits into "", maps, dir, three places and "".
    QCOMPARE(directions.path(QUrl::FullyEncoded).split(QLatin1Char('/')).size(),
             7); // "", maps, dir, 3 places, ""
}

void TestRouteLinks::greaterThanSplitsAMapyStop()
{
    // The Mapy stops are separated by an encoded ">", the very form a ">" inside a place takes:
    // the planner reads "a>b" as two stops. The Google forms keep it inside its place.
    const RoutePlaces p{QStringLiteral("a>b"), QString(), QStringLiteral("c")};
    const QString mapy = opened(RouteItem::Mapy, p);
    QCOMPARE(mapy, QStringLiteral("https://mapy.cz/#mm=ZP@sa=r@st=r@srq=route%28fast,toll%29:a%3Eb%3E%3Ec"));
    // The text after the last ":" is the stop list. Splitting it on %3E gives a, b, the empty over
    // slot and c, four stops where three were meant.
    const QString stops = mapy.section(QLatin1Char(':'), -1);
    QCOMPARE(stops.split(QStringLiteral("%3E")),
             QStringList({QStringLiteral("a"), QStringLiteral("b"), QString(), QStringLiteral("c")}));
    QCOMPARE(opened(RouteItem::GoogleMaps, p), QStringLiteral("https://www.google.com/maps/dir/a%3Eb/c/"));
    const QUrl query = *RouteLink(RouteItem::GoogleQueryEnglish, p);
    // The query form decodes back to "a>b" whole.
    QCOMPARE(QUrlQuery(query).queryItemValue(QStringLiteral("saddr"), QUrl::FullyDecoded), p.from);
}

void TestRouteLinks::captions()
{
    QCOMPARE(RouteItemCaption(RouteItem::GoogleMaps), QStringLiteral("Google maps"));
    QCOMPARE(RouteItemCaption(RouteItem::GoogleQueryCzech), QStringLiteral("Google mapy / česky"));
    QCOMPARE(RouteItemCaption(RouteItem::GoogleDirectionsEnglish), QStringLiteral("Google maps / english"));
    QCOMPARE(RouteItemCaption(RouteItem::Amapy), QStringLiteral("Amapy (Atlas) / česky"));
    // The Mapy caption is checked only for containing "Seznam".
    QVERIFY(RouteItemCaption(RouteItem::Mapy).contains(QStringLiteral("Seznam")));
}

// No widgets are needed, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestRouteLinks)
#include "test_route_links.moc"
