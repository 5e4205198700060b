// The PaperListStatus tree: the version check of the walk, and the paper and
// category lists that clients pull, in both schema generations.
#include "WS/retrieval/WSRetrieval.h"

#include "WS/documents/WSSession.h"
#include "WS/paper/CategoryImpl.h"
#include "WS/paper/PaperImpl.h"
#include "WS/paper/PaperPropertyConversion.h"
#include "WS/transport/SoapSessionHolder.h"
#include "printer/core/CoreLog.h"
#include "printer/core/ListCap.h"
#include "printer/core/WsPathRules.h"
#include "printer/status/IPaperListSetter.h"
#include "printer/status/PaperListLog.h"
#include "soap10H.h"
#include "soap20H.h"

namespace WebServiceHost {

namespace {

// The version check's result for a reply of another document type.
const int32_t kUnexpectedType = 3;

// Turns an optional schema string into a reference that can be used directly. The shared empty
// string is static, so the reference stays valid after the return; for a present text it lives
// only as long as the schema object that owns the string.
const std::string& textOf(const std::string* text) {
    static const std::string kEmpty;
    return text != nullptr ? *text : kEmpty;
}

// Versatype is dereferenced without a test, so it must not be null; addProperties checks that
// before calling. The other members may be absent and then become empty texts. The initialisers
// follow the field order of PaperPropertyTexts, so they must move with it.
PaperPropertyTexts textsOf(const soap20::qmows2ns__Property& property) {
    return PaperPropertyTexts{textOf(property.MapKey),          textOf(property.Name),
                              textOf(property.Versatype->Type), textOf(property.Versatype->Value),
                              textOf(property.UnitsName),       textOf(property.UnitsValue),
                              textOf(property.Comments)};
}

// The first generation holds these members as plain values, so no textOf is needed. The Versatype
// precondition is the same.
PaperPropertyTexts textsOf(const soap10::qmowsns15__Property& property) {
    return PaperPropertyTexts{property.MapKey,           property.Name,      property.Versatype->Type,
                              property.Versatype->Value, property.UnitsName, property.UnitsValue,
                              property.Comments};
}

// A property without its Versatype is skipped without a message.
template <class Collection>
void addProperties(PaperImpl& paper, const Collection* properties, const std::string& printer) {
    if (properties == nullptr) {
        return;
    }
    // The overload of textsOf follows from the property's type, which lets one template serve both
    // generations.
    for (const auto& property : properties->Property) {
        if (property.Versatype != nullptr) {
            addPaperProperty(paper, textsOf(property), printer);
        }
    }
}

// Returns a new object that the caller must take over; appendPapers puts it into the caller's
// list.
PaperImpl* createPaper(const soap20::qmows2ns__Paper& item, const IPaperListStatus::LocaleFilter& locales,
                       IPaperUpdaterObject* updater, const std::string& printer) {
    // An absent IsVisible counts as not visible. The null test has to precede the dereference.
    auto* paper = new PaperImpl(textOf(item.Id), textOf(item.CategoryId), textOf(item.DonorId),
                                textOf(item.Revision), item.IsVisible != nullptr && *item.IsVisible, updater);
    if (item.Localizations != nullptr) {
        // The locales form the outer loop, so localizations are added in the caller's order and
        // others are dropped. With locales de, en and items en, fr, de, the German text is added
        // first, then the English one. A locale without an exact match adds nothing, and an empty
        // filter adds none at all.
        for (const auto& locale : locales) {
            for (const auto& localization : item.Localizations->Localization) {
                if (textOf(localization.ISOCode) == locale) {
                    paper->addLocalization(textOf(localization.Value), locale);
                }
            }
        }
    }
    addProperties(*paper, item.Properties, printer);
    return paper;
}

// The first generation names no language per item: the caller's locales are
// paired with the items by position.
PaperImpl* createPaper(const soap10::qmowsns21__Paper& item, const IPaperListStatus::LocaleFilter& locales,
                       IPaperUpdaterObject* updater, const std::string& printer) {
    auto* paper =
        new PaperImpl(item.Id, item.CategoryId, item.DonorId, item.Revision, item.IsVisible, updater);
    if (item.Localizations != nullptr) {
        auto locale = locales.begin();
        for (const auto& localization : item.Localizations->Localization) {
            // The shorter of the two sequences ends the pairing. With two locales and three items
            // the third item is ignored; with three locales and two items the last locale gets no
            // text.
            if (locale == locales.end()) {
                break;
            }
            paper->addLocalization(localization.Value, *locale);
            // Must advance together with the item, as the position is the only link between text
            // and language.
            ++locale;
        }
    }
    addProperties(*paper, item.Properties, printer);
    return paper;
}

// Categories take no locale filter: each localization is added under its own ISO code. As with
// createPaper, the caller takes over the new object.
CategoryImpl* createCategory(const soap20::qmows2ns__Category& item) {
    auto* category = new CategoryImpl(textOf(item.Id), textOf(item.Order));
    if (item.Localizations != nullptr) {
        for (const auto& localization : item.Localizations->Localization) {
            category->addLocalization(textOf(localization.Value), textOf(localization.ISOCode));
        }
    }
    return category;
}

// Here the first generation does carry an ISO code per item, so the pairing by position used for
// papers is not needed.
CategoryImpl* createCategory(const soap10::qmowsns21__Category& item) {
    auto* category = new CategoryImpl(item.Id, item.Order);
    if (item.Localizations != nullptr) {
        for (const auto& localization : item.Localizations->Localization) {
            category->addLocalization(localization.Value, localization.ISOCode);
        }
    }
    return category;
}

template <class List>
void appendPapers(const List& root, const IPaperListStatus::LocaleFilter& locales,
                  IPaperListStatus::PaperList& papers, IPaperUpdaterObject* updater,
                  const std::string& printer) {
    // A reply without a list leaves papers as it was. Entries are appended and nothing is cleared,
    // so a caller that wants a fresh list must pass an empty one.
    if (root.List == nullptr) {
        return;
    }
    Tolvane::ListCap cap("papers", printer);
    for (const auto& item : root.List->Paper) {
        // Asked before createPaper, so no object is allocated for an item that is refused. The
        // first refusal ends the loop, and the papers already added stay.
        if (!cap.admit()) {
            break;
        }
        // The item's type selects the createPaper overload for its generation.
        PaperImpl* paper = createPaper(item, locales, updater, printer);
        papers.push_back(paper);
        dumpPaper(paper, printer);
    }
}

template <class List>
void appendCategories(const List& root, IPaperListStatus::CategoryList& categories,
                      const std::string& printer) {
    if (root.List == nullptr) {
        return;
    }
    Tolvane::ListCap cap("paper categories", printer);
    for (const auto& item : root.List->Category) {
        // The same order as in appendPapers: the cap is asked first, then the object is created
        // and handed to the list.
        if (!cap.admit()) {
            break;
        }
        CategoryImpl* category = createCategory(item);
        categories.push_back(category);
        dumpPaperCategory(category, printer);
    }
}

}  // namespace

// Only fetches the document; applyPaperListVersion does the evaluation, so a tree obtained in
// another way can go through the same steps. getTree reports the document type through type.
int qmowsRetrieval::checkPaperListVersion(const std::string& uri, bool alreadyRead) {
    int type = 0;
    const void* root = m_session->getTree(uri, type, "PaperListStatus", "PaperListVersion");
    return applyPaperListVersion(root, type, alreadyRead);
}

// The root comes untyped, and type alone decides the cast, so the two must stem from the same
// reply. The result is ReadOk, ReadFailed for a missing root or setter, or kUnexpectedType.
int qmowsRetrieval::applyPaperListVersion(const void* root, int type, bool alreadyRead) {
    if (root == nullptr) {
        logPaper("Error: WS didn't return a paper list version object!", m_printerAddress, kLogError);
        return ReadFailed;
    }
    std::string version;
    if (type == SOAP_TYPE_soap10_qmowsns21__PaperListVersion) {
        logPaper("Using qmowsns21__PaperListVersion", m_printerAddress, kLogInfo);
        version = static_cast<const soap10::qmowsns21__PaperListVersion*>(root)->Version;
    } else if (type == SOAP_TYPE_soap20_qmows2ns__PaperListVersion) {
        logPaper("Using qmows2ns__PaperListVersion", m_printerAddress, kLogInfo);
        version = textOf(static_cast<const soap20::qmows2ns__PaperListVersion*>(root)->Version);
    } else {
        logPaper("Unexpected PaperListVersion object", m_printerAddress, kLogInfo);
        return kUnexpectedType;
    }
    // Tested after the type, so a foreign document gives kUnexpectedType even when no setter is
    // registered.
    if (m_paperListSetter == nullptr) {
        logPaper("Warning: paper list callback not set!", m_printerAddress, kLogWarning);
        return ReadFailed;
    }
    // The version is set before notifySubscribers, so that subscribers who react to the notice
    // find the new value.
    m_paperListSetter->setPaperListVersion(version);
    // No versions are compared here; alreadyRead affects only this message.
    if (alreadyRead) {
        logPaper("Paper version changed!", m_printerAddress, kLogInfo);
    }
    logPaperVersion(version, m_printerAddress);
    m_paperListSetter->notifySubscribers();
    return ReadOk;
}

std::string qmowsRetrieval::paperListQuery(const IPaperListStatus::LocaleFilter& locales) {
    std::string query;
    for (const auto& locale : locales) {
        // The empty query marks the first turn, which writes the parameter name; later turns write
        // a comma. Two locales encoded as a and b give localeFilter=a,b. No locales give an empty
        // string, which holderTree turns into no query at all.
        query += query.empty() ? "localeFilter=" : ",";
        query += WsPathRules::encodeQueryValue(locale);
    }
    return query;
}

namespace {

// Before the first version check the lists sit at the printer's root.
void* holderTree(qmowsSession& session, qmowsSession::HolderKind kind, const std::string& href,
                 const char* subPath, const std::string& query, int& type) {
    // Points into query, so it is valid only while that string lives. The temporaries passed by
    // the callers last until the call has ended.
    const char* queryText = query.empty() ? nullptr : query.c_str();
    // Without an href the sub-path itself becomes the address, for example /PaperList, and the
    // sub-path argument is null. Otherwise href and sub-path are passed separately.
    if (href.empty()) {
        return session.getHolderTree(kind, std::string("/") + subPath, type, "PaperListStatus", nullptr,
                                     queryText);
    }
    return session.getHolderTree(kind, href, type, "PaperListStatus", subPath, queryText);
}

}  // namespace

void qmowsRetrieval::getPaperList(IPaperListStatus::PaperList& papers,
                                  const IPaperListStatus::LocaleFilter& locales) {
    int type = 0;
    const void* root = holderTree(*m_session, qmowsSession::PaperListHolder, getPaperListHref(), "PaperList",
                                  paperListQuery(locales), type);
    readPaperList(root, type, locales, papers);
    // The tree is read before its holder's session is released, and root is not used afterwards.
    // Keep this order. The release also runs when no tree came back.
    m_session->holder(qmowsSession::PaperListHolder).releaseSession();
}

void qmowsRetrieval::getCategoryList(IPaperListStatus::CategoryList& categories) {
    int type = 0;
    // Uses a holder of its own, apart from the one for papers, and sends no query because
    // categories are not filtered by locale.
    const void* root = holderTree(*m_session, qmowsSession::CategoriesHolder, getPaperListHref(),
                                  "PaperCategories", std::string(), type);
    readCategoryList(root, type, categories);
    m_session->holder(qmowsSession::CategoriesHolder).releaseSession();
}

// Each cast is guarded by the matching type id. On a null root or another type the list stays
// unchanged and the caller gets only the log entry, since nothing is returned.
void qmowsRetrieval::readPaperList(const void* root, int type, const IPaperListStatus::LocaleFilter& locales,
                                   IPaperListStatus::PaperList& papers) {
    if (root == nullptr) {
        logPaper("Error: WS didn't return a paper list object!", m_printerAddress, kLogError);
    } else if (type == SOAP_TYPE_soap10_qmowsns21__PaperList) {
        logPaper("Using qmowsns21__PaperList", m_printerAddress, kLogInfo);
        appendPapers(*static_cast<const soap10::qmowsns21__PaperList*>(root), locales, papers, m_paperUpdater,
                     m_printerAddress);
    } else if (type == SOAP_TYPE_soap20_qmows2ns__PaperList) {
        logPaper("Using qmows2ns__PaperList", m_printerAddress, kLogInfo);
        appendPapers(*static_cast<const soap20::qmows2ns__PaperList*>(root), locales, papers, m_paperUpdater,
                     m_printerAddress);
    } else {
        logPaper("Unexpected PaperListVersion object", m_printerAddress, kLogInfo);
    }
}

// Chooses the generation in the same way as readPaperList; failures likewise leave categories
// untouched.
void qmowsRetrieval::readCategoryList(const void* root, int type,
                                      IPaperListStatus::CategoryList& categories) {
    if (root == nullptr) {
        logPaper("Error: WS didn't return a category list version object!", m_printerAddress, kLogError);
    } else if (type == SOAP_TYPE_soap10_qmowsns21__CategoryList) {
        appendCategories(*static_cast<const soap10::qmowsns21__CategoryList*>(root), categories,
                         m_printerAddress);
    } else if (type == SOAP_TYPE_soap20_qmows2ns__CategoryList) {
        appendCategories(*static_cast<const soap20::qmows2ns__CategoryList*>(root), categories,
                         m_printerAddress);
    } else {
        logPaper("Unexpected PaperListVersion object", m_printerAddress, kLogInfo);
    }
}

}  // namespace WebServiceHost
