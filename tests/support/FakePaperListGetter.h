// A paper-list back-end for tests: records what the paper-list element
// forwards to it.
#ifndef ZVTL_TESTS_SUPPORT_FAKEPAPERLISTGETTER_H
#define ZVTL_TESTS_SUPPORT_FAKEPAPERLISTGETTER_H

#include <gmock/gmock.h>

#include <cstdint>

#include "printer/status/IPaperListGetter.h"

class FakePaperListGetter : public Tolvane::IPaperListGetter {
public:
    MOCK_METHOD(void, getPaperList, (IPaperListStatus::PaperList&, const IPaperListStatus::LocaleFilter&),
                (override));
    MOCK_METHOD(void, getCategoryList, (IPaperListStatus::CategoryList&), (override));
    MOCK_METHOD(bool, doImportPaperPreset, (const char*, int32_t&), (override));
    MOCK_METHOD(bool, checkImportStatus, (int32_t&), (override));
};

#endif
