#include "filemodeshold.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace TestSupport {

namespace {

// The capabilities by which the superuser writes and reads whatever the modes say.
constexpr unsigned overridingFileModes = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

// Capabilities are per thread in the kernel: tid 0 names the calling thread alone.
bool readCapabilities(__user_cap_data_struct (&data)[_LINUX_CAPABILITY_U32S_3])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
}

bool writeCapabilities(__user_cap_data_struct (&data)[_LINUX_CAPABILITY_U32S_3])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, data) == 0;
}

} // namespace

FileModesHold::FileModesHold()
{
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (!readCapabilities(data))
        return;
    if ((data[0].effective & overridingFileModes) == 0) {
        m_holds = true;
        return;
    }
    m_dropped = data[0].effective & overridingFileModes;
    data[0].effective &= ~overridingFileModes;
    if (!writeCapabilities(data))
        m_dropped = 0;
    m_holds = m_dropped != 0;
}

FileModesHold::~FileModesHold()
{
    if (m_dropped == 0)
        return;
    // Still permitted: the effective set may take them up again.
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (readCapabilities(data)) {
        data[0].effective |= m_dropped;
        writeCapabilities(data);
    }
}

} // namespace TestSupport
