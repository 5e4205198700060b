// One input device of the abridged printer model. The back-end fills plain
// values of it and hands arrays of them to setInputDevices; the printer's
// snapshot keeps its own copies, which the clients read.
//
// Threads: a value the back-end fills belongs to its thread. A device held by
// the snapshot is guarded by the printer's snapshot mutex: its getters take
// that mutex; the snapshot writes it (operator=) while holding it.
#ifndef ZVTL_LEGACY_INPUTDEVICEABRIDGEDIMPL_H
#define ZVTL_LEGACY_INPUTDEVICEABRIDGEDIMPL_H

#include <cstdint>
#include <mutex>
#include <string>

#include "zvtlhost/IMediaSystemStatusAbridged.h"

namespace Tolvane {

class InputDeviceAbridgedImpl : public IMediaSystemStatusAbridged::IInputDeviceAbridged {
public:
    using Type = IMediaSystemStatusAbridged::InputDeviceAbridgedType;

    InputDeviceAbridgedImpl() = default;
    // A copy has the values and no guard.
    InputDeviceAbridgedImpl(const InputDeviceAbridgedImpl& other);
    // Copies every value; the guard stays this device's own.
    InputDeviceAbridgedImpl& operator=(const InputDeviceAbridgedImpl& other);

    // Identifier, media name, width, height and status; input id and type are
    // left out.
    bool operator==(const InputDeviceAbridgedImpl& other) const;
    bool operator!=(const InputDeviceAbridgedImpl& other) const { return !(*this == other); }

    OptionalEnum<IMediaSystemTypes::InputId> getInputId() const override;
    OptionalEnum<Type> getType() const override;
    uint64_t getStatus() const override;
    std::string getIdentifier() const override;
    std::string getMediaName() const override;
    Length getMediaWidth() const override;
    Length getMediaHeight() const override;

    // A null text is ignored; an empty one clears the name.
    void setMediaName(const char* name);
    void setIdentifier(const std::string& identifier) { identifier_ = identifier; }
    void setMediaWidth(const Length& width) { mediaWidth_ = width; }
    void setMediaHeight(const Length& height) { mediaHeight_ = height; }
    void setInputId(const OptionalEnum<IMediaSystemTypes::InputId>& id) { inputId_ = id; }
    void setType(const OptionalEnum<Type>& type) { type_ = type; }
    void setStatus(uint64_t status) { status_ = status; }

    // The snapshot's mutex, for devices the snapshot holds.
    void setGuard(std::recursive_mutex* guard) { guard_ = guard; }

private:
    std::unique_lock<std::recursive_mutex> lock() const;

    std::string identifier_;
    std::string mediaName_;
    Length mediaWidth_{0.0, 0.0};
    Length mediaHeight_{0.0, 0.0};
    OptionalEnum<IMediaSystemTypes::InputId> inputId_{true, IMediaSystemTypes::InputIdRoll};
    OptionalEnum<Type> type_{true, IMediaSystemStatusAbridged::InputDeviceAbridgedRoll};
    uint64_t status_ = 0;
    std::recursive_mutex* guard_ = nullptr;
};

}  // namespace Tolvane

#endif
