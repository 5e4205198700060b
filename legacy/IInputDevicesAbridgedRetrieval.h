// How the legacy retrieval drives its input-device reader.
#ifndef ZVTL_LEGACY_IINPUTDEVICESABRIDGEDRETRIEVAL_H
#define ZVTL_LEGACY_IINPUTDEVICESABRIDGEDRETRIEVAL_H

namespace LegacyHost {

class IInputDevicesAbridgedRetrieval {
public:
    // Reads the chosen devices and hands them to the model.
    virtual void update(bool firstRead) = 0;
    // Finds the printer's input entries; once per reader.
    virtual void initialize() = 0;

protected:
    ~IInputDevicesAbridgedRetrieval() = default;
};

}  // namespace LegacyHost

#endif
