// Reading documents through the schema bindings: elements match by local
// name whatever prefixes and namespace URIs a printer declares, unknown
// elements are skipped at any depth, and the parser's limits hold before any
// parser runs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "WS/transport/SoapBindings.h"
#include "WS/transport/SoapSession.h"
#include "WS/transport/XmlReplyNormaliser.h"
#include "WsNamespaceUris.h"
#include "soap10H.h"
#include "soap20H.h"
#include "stdsoap2.h"

namespace {

// The namespace URI the library itself uses for the second generation, taken from its constant so
// that the documents below follow it if it changes.
const std::string kOwn = WsNamespaceUris::kQmows2;

// What a second-generation Discovery document read into.
struct Discovery2 {
    // Stays false when nothing was read or the root was of another type, which sets a failed read
    // apart from a document whose optional parts are missing.
    bool read = false;
    // 0 stands for an absent SchemaVersion.
    unsigned int major = 0;
    std::string powerMode;
    size_t trees = 0;
    std::string firstTreeName;
};

// Reads the text and copies out the values the tests compare. The copies are needed because the
// context is local: the tree it manages must not be used after the return.
Discovery2 readDiscovery2(const std::string& text) {
    SoapSession context(1000000);
    int type = 0;
    void* root = SoapBindings::readRoot(context.soap(), 2, text.data(), text.size(), type);
    Discovery2 out;
    // The type is checked before the cast, since a different root element would read into a
    // different class.
    if (root == nullptr || type != SOAP_TYPE_soap20_qmows2ns__Discovery) {
        return out;
    }
    auto* d = static_cast<soap20::qmows2ns__Discovery*>(root);
    out.read = true;
    out.major = d->SchemaVersion != nullptr ? d->SchemaVersion->Major : 0;
    // PowerState and PowerMode are both optional, so both pointers are tested before the text is
    // copied; an absent one gives an empty text.
    out.powerMode =
        d->PowerState != nullptr && d->PowerState->PowerMode != nullptr ? *d->PowerState->PowerMode : "";
    if (d->Trees != nullptr) {
        out.trees = d->Trees->Tree.size();
        // Guarded because indexing an empty vector is undefined behaviour.
        out.firstTreeName = out.trees > 0 ? d->Trees->Tree[0].Name : "";
    }
    return out;
}

TEST(SoapBindingsTest, SecondGenerationReadsByLocalNames) {
    // Uses the prefix t without declaring it, so a root put around it has to bind t.
    const std::string body =
        "<t:SchemaVersion><t:Major>2</t:Major><t:Minor>7</t:Minor></t:SchemaVersion>"
        "<t:PowerState><t:PowerMode>PowerSave</t:PowerMode></t:PowerState>"
        "<t:Trees><t:Tree><t:Name>DeviceStatus</t:Name><t:URI>/D</t:URI></t:Tree></t:Trees>";
    // Wraps the body in a root with the given declarations, so that cases can differ in nothing
    // but which namespaces are declared and in what order.
    auto own = [&](const std::string& declarations) {
        return "<t:Discovery " + declarations + ">" + body + "</t:Discovery>";
    };
    struct Case {
        const char* name;
        std::string text;
    };
    // The texts differ in prefixes, URIs and unknown content but carry the same known values, so
    // one set of expectations serves them all. The last case inserts its unknown element right
    // after the root's start tag, at an offset computed from that tag's own text.
    const Case cases[] = {
        {"own namespace only", own("xmlns:t='" + kOwn + "'")},
        {"another URI for the printer's own", own("xmlns:t='urn:printer:v2.7'")},
        {"schema namespace declared first",
         own("xmlns:xs='http://www.w3.org/2001/XMLSchema' xmlns:t='" + kOwn + "'")},
        {"extension namespace declared first", own("xmlns:ext='urn:ext' xmlns:t='" + kOwn + "'")},
        {"default namespace, no prefixes",
         "<Discovery xmlns='urn:x'><SchemaVersion><Major>2</Major></SchemaVersion><PowerState>"
         "<PowerMode>PowerSave</PowerMode></PowerState><Trees><Tree><Name>DeviceStatus</Name></Tree></Trees>"
         "</Discovery>"},
        {"known elements in a second namespace",
         "<t:Discovery xmlns:t='" + kOwn +
             "' xmlns:u='urn:other'><u:SchemaVersion><u:Major>2</u:Major></u:SchemaVersion>"
             "<u:PowerState><t:PowerMode>PowerSave</t:PowerMode></u:PowerState>"
             "<t:Trees><u:Tree><u:Name>DeviceStatus</u:Name></u:Tree></t:Trees></t:Discovery>"},
        {"known elements unqualified without a default namespace",
         "<t:Discovery xmlns:t='" + kOwn +
             "'><SchemaVersion><Major>2</Major></SchemaVersion><PowerState><PowerMode>PowerSave</PowerMode>"
             "</PowerState><Trees><Tree><Name>DeviceStatus</Name></Tree></Trees></t:Discovery>"},
        {"unknown elements at every depth, prefixed or not",
         "<t:Discovery xmlns:t='" + kOwn +
             "' xmlns:ext='urn:ext'><ext:New><ext:Deep><t:Major>9</t:Major></ext:Deep></ext:New>"
             "<Plain a='1'><x/></Plain>" +
             body + "<t:Later><t:Trees/></t:Later></t:Discovery>"},
        {"undeclared prefix on an unknown element",
         own("xmlns:t='" + kOwn + "'")
             .insert(std::string("<t:Discovery xmlns:t='" + kOwn + "'>").size(),
                     "<nope:Thing nope:a='1'><nope:Inner/></nope:Thing>")},
    };
    // The trace names the case in a failure. A failed ASSERT ends the whole test, so the cases
    // after it do not run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Discovery2 d = readDiscovery2(c.text);
        ASSERT_TRUE(d.read) << c.text;
        // In the case with unknown elements at every depth, a Major of 9 lies inside ext:Deep. It
        // must be skipped with its parent, leaving the 2 from the real SchemaVersion.
        EXPECT_EQ(d.major, 2u);
        EXPECT_EQ(d.powerMode, "PowerSave");
        // The same case ends with an empty Trees inside the unknown Later element, which must
        // neither replace nor add to the one tree already read.
        EXPECT_EQ(d.trees, 1u);
        EXPECT_EQ(d.firstTreeName, "DeviceStatus");
    }
}

TEST(SoapBindingsTest, SchemaInstanceAttributesStillApply) {
    // xsi:nil leaves an optional element absent, xsi:type is accepted; the declaration of xsi may
    // come in any order or not at all.
    const char* declarations[] = {"xmlns:t='urn:t' xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'",
                                  "xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' xmlns:t='urn:t'",
                                  "xmlns:t='urn:t'"};
    // The last declaration leaves xsi unbound while the document still uses xsi:nil and xsi:type,
    // and the expectations stay the same.
    for (const char* d : declarations) {
        SCOPED_TRACE(d);
        // The value of xsi:type has the prefix xsd, which none of the declarations binds; Major
        // must read as 2 all the same.
        const std::string text =
            std::string("<t:Discovery ") + d +
            "><t:SchemaVersion><t:Major xsi:type='xsd:unsignedInt'>2</t:Major>"
            "</t:SchemaVersion><t:Trees><t:Tree><t:Name>A</t:Name><t:RootNode xsi:nil='true'/></t:Tree>"
            "<t:Tree><t:Name>B</t:Name><t:RootNode>B</t:RootNode></t:Tree></t:Trees>"
            "</t:Discovery>";
        // A new context for each declaration, so no error or state left by one document can
        // influence the next.
        SoapSession context(1000000);
        int type = 0;
        void* root = SoapBindings::readRoot(context.soap(), 2, text.data(), text.size(), type);
        ASSERT_NE(root, nullptr);
        const auto* discovery = static_cast<soap20::qmows2ns__Discovery*>(root);
        ASSERT_NE(discovery->SchemaVersion, nullptr);
        EXPECT_EQ(discovery->SchemaVersion->Major, 2u);
        const auto& trees = discovery->Trees->Tree;
        ASSERT_EQ(trees.size(), 2u);
        // The element is there but marked nil, so it reads as null, not as an empty string.
        EXPECT_EQ(trees[0].RootNode, nullptr);
        // The second tree is the counterpart: without xsi:nil the same element does arrive, so the
        // null above comes from the attribute.
        ASSERT_NE(trees[1].RootNode, nullptr);
        EXPECT_EQ(*trees[1].RootNode, "B");
    }
}

TEST(SoapBindingsTest, FirstGenerationReadsByLocalNames) {
    const std::string ns16 = "xmlns:q='urn:zvtlhost:qmows:v1:identification'";
    // Unprefixed children under a prefixed root: no default namespace is declared, so they belong
    // to no namespace while the root belongs to one.
    const std::string fields = "<Fields><ModelName>M</ModelName><SerialNumber>S</SerialNumber></Fields>";
    struct Case {
        const char* name;
        std::string text;
    };
    // Each case must give model M and serial S. The prefixed one mixes both forms inside one
    // Fields element, q:ModelName next to a plain SerialNumber, so matching can't depend on
    // siblings being written alike.
    const Case cases[] = {
        {"as printers write it", "<q:Identification " + ns16 + ">" + fields + "</q:Identification>"},
        {"unknown element with the root's prefix",
         "<q:Identification " + ns16 + "><q:Extra><q:More/></q:Extra>" + fields + "</q:Identification>"},
        {"unknown element in a foreign namespace",
         "<q:Identification " + ns16 + " xmlns:ext='urn:ext'>" + fields +
             "<ext:Foo><ext:Bar>1</ext:Bar></ext:Foo></q:Identification>"},
        {"unknown element with an undeclared prefix",
         "<q:Identification " + ns16 + "><nope:Foo/>" + fields + "</q:Identification>"},
        {"known elements prefixed", "<q:Identification " + ns16 +
                                        "><q:Fields><q:ModelName>M</q:ModelName><SerialNumber>S</"
                                        "SerialNumber></q:Fields></q:Identification>"},
        {"another URI for the root",
         "<q:Identification xmlns:q='urn:v1:id:other'>" + fields + "</q:Identification>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoapSession context(1000000);
        int type = 0;
        void* root = SoapBindings::readRoot(context.soap(), 1, c.text.data(), c.text.size(), type);
        ASSERT_NE(root, nullptr) << c.text;
        // Holds for the case with another root URI too: the class is chosen by the root's local
        // name and the generation passed in, not by the URI.
        ASSERT_EQ(type, SOAP_TYPE_soap10_qmowsns16__Identification);
        const auto* f = static_cast<soap10::qmowsns16__Identification*>(root)->Fields;
        ASSERT_NE(f, nullptr);
        ASSERT_NE(f->ModelName, nullptr);
        EXPECT_EQ(*f->ModelName, "M");
        ASSERT_NE(f->SerialNumber, nullptr);
        EXPECT_EQ(*f->SerialNumber, "S");
    }
}

TEST(XmlReplyNormaliserTest, RewritesNamesAndDropsDeclarations) {
    // Pairs of input and expected output. In the first, element prefixes and both xmlns
    // declarations go, while the attribute a:y keeps its prefix and the CDATA section and the
    // comment are copied unchanged. In the second, xmlnsx stays because it merely begins like a
    // declaration, line breaks around attributes shrink to one space, and entities stay escaped.
    // In the third, a > inside quotes does not end the tag.
    const std::pair<const char*, const char*> cases[] = {
        {"<a:R xmlns:a='u' xmlns='v' x='1' a:y=\"2\"><a:B/>t<![CDATA[<a:C>]]><!-- <a:D> --></a:R>",
         "<R x='1' a:y=\"2\"><B/>t<![CDATA[<a:C>]]><!-- <a:D> --></R>"},
        {"<?xml version='1.0'?>\n<R\n  xmlnsx='k'\n>&lt;a:b&gt;</R >",
         "<?xml version='1.0'?>\n<R xmlnsx='k'>&lt;a:b&gt;</R >"},
        {"<R a='>' b=\"'\"/>", "<R a='>' b=\"'\"/>"},
    };
    for (const auto& c : cases) {
        std::string out;
        // The 64 is the nesting limit, far above what these texts need; the next test goes to its
        // edge.
        EXPECT_EQ(XmlReplyNormaliser::normalise(c.first, std::strlen(c.first), 64, out), SOAP_OK) << c.first;
        EXPECT_EQ(out, c.second);
    }
}

TEST(XmlReplyNormaliserTest, LimitsHoldBeforeAnyParser) {
    // Builds one empty element with n attributes. The index makes the names distinct, so a refusal
    // is about their number and not about duplicates.
    auto attributes = [](size_t n) {
        std::string text = "<R";
        for (size_t i = 0; i < n; ++i) {
            text += " a" + std::to_string(i) + "=''";
        }
        return text + "/>";
    };
    std::string many = "<R>";
    // 401 elements with 250 attributes make 100250 in total. Each element is below the 256 that
    // one may have, so it is the sum over the document that gets refused.
    for (int i = 0; i < 401; ++i) {
        many += attributes(250);
    }
    many += "</R>";
    std::string deep;
    // 65 nested start tags, one more than the limit of 64 passed below.
    for (int i = 0; i < 65; ++i) {
        deep += "<a:E>";
    }
    // The limits are tested on both sides: 256 attributes pass and 257 do not. Each start tag is
    // five characters long, so substr(5) removes one level and leaves 64, which passes even though
    // nothing is closed: the normaliser counts depth but leaves unclosed elements to the parser.
    // The last two are an attribute without a value and a quote that does not end.
    const std::pair<std::string, int> cases[] = {
        {attributes(256), SOAP_OK},
        {attributes(257), SOAP_OCCURS},
        {many, SOAP_OCCURS},
        {deep, SOAP_LEVEL},
        {deep.substr(5), SOAP_OK},
        {"<R a/>", SOAP_SYNTAX_ERROR},
        {"<R a='1/>", SOAP_SYNTAX_ERROR},
    };
    for (const auto& c : cases) {
        std::string out;
        // The message shows just the first 40 characters because the text with 401 elements is
        // very long.
        EXPECT_EQ(XmlReplyNormaliser::normalise(c.first.data(), c.first.size(), 64, out), c.second)
            << c.first.substr(0, 40);
    }
}

// Absent optional elements read as absent, not as 0.
TEST(SoapBindingsTest, AbsentModificationNumberIsAbsent) {
    // Tree A has no ModificationNumber and tree B has an explicit 0, the two inputs that would
    // look alike if the member were a plain integer.
    const std::string second =
        "<t:Discovery xmlns:t='" + kOwn +
        "'><t:Trees><t:Tree><t:Name>A</t:Name></t:Tree><t:Tree><t:Name>B</t:Name>"
        "<t:ModificationNumber>0</t:ModificationNumber></t:Tree></t:Trees></t:Discovery>";
    SoapSession context(1000000);
    int type = 0;
    void* root = SoapBindings::readRoot(context.soap(), 2, second.data(), second.size(), type);
    ASSERT_NE(root, nullptr);
    const auto& trees = static_cast<soap20::qmows2ns__Discovery*>(root)->Trees->Tree;
    ASSERT_EQ(trees.size(), 2u);
    // Null for the missing element; B's 0 below comes through a non-null pointer.
    EXPECT_EQ(trees[0].ModificationNumber, nullptr);
    ASSERT_NE(trees[1].ModificationNumber, nullptr);
    EXPECT_EQ(*trees[1].ModificationNumber, 0);

    const std::string first =
        "<Discovery><Trees><Tree><Name>A</Name></Tree><Tree><Name>B</Name>"
        "<ModificationNumber>7</ModificationNumber></Tree></Trees></Discovery>";
    // The same context reads a second document, now of the first generation, so a read must not
    // depend on what the previous one left behind. The earlier tree is not used from here on.
    root = SoapBindings::readRoot(context.soap(), 1, first.data(), first.size(), type);
    ASSERT_NE(root, nullptr);
    // A root without a namespace maps to the class without a namespace prefix in its name, unlike
    // the other first-generation roots in these tests.
    ASSERT_EQ(type, SOAP_TYPE_soap10_Discovery);
    const auto& firstTrees = static_cast<soap10::Discovery*>(root)->Trees->Tree;
    ASSERT_EQ(firstTrees.size(), 2u);
    EXPECT_EQ(firstTrees[0].ModificationNumber, nullptr);
    ASSERT_NE(firstTrees[1].ModificationNumber, nullptr);
    EXPECT_EQ(*firstTrees[1].ModificationNumber, 7);
}

// The signed reply and the alerts follow the same rules: local names in any
// namespace, unknown elements skipped at any depth, enumerated texts kept
// as they came, absent members null.
TEST(SoapBindingsTest, SignedReplyAndAlertsFollowTheReadingRules) {
    // One context serves the four documents in turn; the values of each are checked before the
    // next is read into root and type.
    SoapSession context(1000000);
    int type = 0;
    // Payload has a foreign prefix but stands where the schema expects it, so it is read.
    // Signature has the right prefix but lies inside an unknown element, so it is not.
    const std::string signed2 =
        "<t:SignV1 xmlns:t='" + kOwn +
        "' "
        "xmlns:u='urn:other'><u:Extra><u:Deeper>x</u:Deeper></u:Extra><t:Response><u:Payload>UA==</u:Payload>"
        "<t:Unknown><t:Signature>no</t:Signature></t:Unknown></t:Response></t:SignV1>";
    void* root = SoapBindings::readRoot(context.soap(), 2, signed2.data(), signed2.size(), type);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(type, SOAP_TYPE_soap20_qmows2ns__SignV1);
    const auto* reply2 = static_cast<soap20::qmows2ns__SignV1*>(root);
    // Version is optional in this generation and null when absent; the first generation's class
    // holds it by value.
    EXPECT_EQ(reply2->Version, nullptr);
    EXPECT_EQ(reply2->Error, nullptr);
    ASSERT_NE(reply2->Response, nullptr);
    ASSERT_NE(reply2->Response->Payload, nullptr);
    // The payload is kept as the characters in the document, still encoded.
    EXPECT_EQ(*reply2->Response->Payload, "UA==");
    EXPECT_EQ(reply2->Response->Signature, nullptr) << "a Signature inside an unknown element is not read";

    const std::string signed1 =
        "<s:SignV1 xmlns:s='urn:printer:signed'><Version>1</Version><Error>busy</Error></s:SignV1>";
    root = SoapBindings::readRoot(context.soap(), 1, signed1.data(), signed1.size(), type);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(type, SOAP_TYPE_soap10_qmowsns18__SignV1);
    const auto* reply1 = static_cast<soap10::qmowsns18__SignV1*>(root);
    EXPECT_EQ(reply1->Version, 1);
    ASSERT_NE(reply1->Error, nullptr);
    EXPECT_EQ(*reply1->Error, "busy");
    // A reply that reports an error can come without a Response, so the pointer has to be tested
    // before use.
    EXPECT_EQ(reply1->Response, nullptr);

    // The alert has no Id of its own, just one nested in a parameter. Matching on the local name
    // alone, without regard to depth, would give the alert the 9.
    const std::string alerts2 =
        "<t:ActiveAlerts xmlns:t='urn:x'><t:List><t:Alert><t:FullName>/a</t:FullName>"
        "<t:ParameterCollection><t:Parameter><t:Id>9</t:Id></t:Parameter>"
        "</t:ParameterCollection><t:Severity>Critical</t:Severity></t:Alert>"
        "</t:List></t:ActiveAlerts>";
    root = SoapBindings::readRoot(context.soap(), 2, alerts2.data(), alerts2.size(), type);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(type, SOAP_TYPE_soap20_qmows2ns__ActiveAlerts);
    const auto& list2 = static_cast<soap20::qmows2ns__ActiveAlerts*>(root)->List->Alert;
    ASSERT_EQ(list2.size(), 1u);
    EXPECT_EQ(list2[0].Id, nullptr) << "the Id of a parameter is not the alert's";
    ASSERT_NE(list2[0].Severity, nullptr);
    EXPECT_EQ(*list2[0].Severity, "Critical");
    // Timestamp and IsRaised are missing from the document and read as null, so a missing flag
    // differs from one that says false.
    EXPECT_EQ(list2[0].Timestamp, nullptr);
    EXPECT_EQ(list2[0].IsRaised, nullptr);

    // The Id is larger than 4294967295, the most that 32 unsigned bits can hold, and the Severity
    // is a number where the document above has a word.
    const std::string alerts1 =
        "<a:RegisteredAlerts xmlns:a='urn:y'><List><Alert><FullName>/b</FullName>"
        "<Id>12345678901</Id><Severity>3</Severity><IsRaised>true</IsRaised></Alert>"
        "</List></a:RegisteredAlerts>";
    root = SoapBindings::readRoot(context.soap(), 1, alerts1.data(), alerts1.size(), type);
    ASSERT_NE(root, nullptr);
    // RegisteredAlerts and ActiveAlerts are different root classes, though both hold their alerts
    // in List.
    ASSERT_EQ(type, SOAP_TYPE_soap10_qmowsns22__RegisteredAlerts);
    const auto& list1 = static_cast<soap10::qmowsns22__RegisteredAlerts*>(root)->List->Alert;
    ASSERT_EQ(list1.size(), 1u);
    ASSERT_NE(list1[0].Id, nullptr);
    EXPECT_EQ(*list1[0].Id, "12345678901");  // as text: the alert reader reads it
    ASSERT_NE(list1[0].Severity, nullptr);
    EXPECT_EQ(*list1[0].Severity, "3") << "an unlisted code reaches the conversion";
    EXPECT_EQ(list1[0].CardinalName, nullptr);
}

}  // namespace
