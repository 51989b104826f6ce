/*
 * Hands readings fed from outside to the managers alive at that moment. Constructors and
 * destructors keep two global lists of plain pointers, and the static feed methods walk them,
 * passing over managers whose updates of that kind are off. Accelerations, fixes and headings are
 * pushed to a handler or delegate during the feed call, while a rotation rate is stored for
 * gyroData to return later.
 */
#include "Platform/Shell/MotionServices.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
bool gHasGyroscope = false;
std::vector<ShellMotionManager*> gMotionManagers;
std::vector<ShellLocationManager*> gLocationManagers;

double SecondsSince1970()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

template <typename T>
void Forget(std::vector<T*>& list, T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}

ShellMotionManager::ShellMotionManager()
{
    gMotionManagers.push_back(this);
}

ShellMotionManager::~ShellMotionManager()
{
    Forget(gMotionManagers, this);
}

bool ShellMotionManager::isGyroAvailable() const
{
    return gHasGyroscope;
}

void ShellMotionManager::startAccelerometerUpdates(double interval, ShellAccelerometerHandler handler)
{
    // The interval is only stored; the handler gets each fed sample at the feeder's pace.
    m_AccelerometerInterval = interval;
    m_AccelerometerHandler = std::move(handler);
}

void ShellMotionManager::stopAccelerometerUpdates()
{
    m_AccelerometerHandler = nullptr;
}

void ShellMotionManager::startGyroUpdates()
{
    m_GyroActive = isGyroAvailable();
}

void ShellMotionManager::stopGyroUpdates()
{
    m_GyroActive = false;
    // Without this a restart would hand out the rate from before the stop.
    m_HasGyroData = false;
}

bool ShellMotionManager::gyroData(ShellVector3& rotationRate) const
{
    if (!m_GyroActive || !m_HasGyroData)
        return false;
    rotationRate = m_RotationRate;
    return true;
}

void ShellMotionManager::feedAcceleration(const ShellVector3& acceleration, double timestamp)
{
    // Copied: a handler may stop updates or release its manager.
    const std::vector<ShellMotionManager*> managers = gMotionManagers;
    for (ShellMotionManager* manager : managers)
        if (manager->m_AccelerometerHandler)
        {
            // stopAccelerometerUpdates clears the member, which would destroy the function while
            // it runs; the copy keeps it alive.
            const ShellAccelerometerHandler handler = manager->m_AccelerometerHandler;
            handler(acceleration, timestamp);
        }
}

void ShellMotionManager::feedRotationRate(const ShellVector3& rotationRate)
{
    // No list copy is needed, as the loop calls nothing that could change the list.
    for (ShellMotionManager* manager : gMotionManagers)
        if (manager->m_GyroActive)
        {
            manager->m_RotationRate = rotationRate;
            manager->m_HasGyroData = true;
        }
}

void ShellMotionManager::declareGyroscope()
{
    gHasGyroscope = true;
}

ShellLocationManager::ShellLocationManager(ShellLocationManagerDelegate* delegate) : m_Delegate(delegate)
{
    gLocationManagers.push_back(this);
}

ShellLocationManager::~ShellLocationManager()
{
    Forget(gLocationManagers, this);
}

void ShellLocationManager::feedLocation(double latitude, double longitude, double altitude, double horizontalAccuracy,
                                        double verticalAccuracy)
{
    // Filled by position: the timestamp is first here but last in ShellHeading.
    const ShellLocation location{SecondsSince1970(), latitude, longitude, altitude, horizontalAccuracy, verticalAccuracy};
    // A delegate may create a manager meanwhile; the copy keeps the walk valid, and the newcomer
    // waits for the next reading.
    const std::vector<ShellLocationManager*> managers = gLocationManagers;
    for (ShellLocationManager* manager : managers)
        if (manager->m_UpdatingLocation && manager->m_Delegate != nullptr)
            manager->m_Delegate->didUpdateLocation(location);
}

void ShellLocationManager::feedHeading(double magneticHeading, double trueHeading, double x, double y, double z)
{
    const ShellHeading heading{magneticHeading, trueHeading, x, y, z, SecondsSince1970()};
    const std::vector<ShellLocationManager*> managers = gLocationManagers;
    for (ShellLocationManager* manager : managers)
        if (manager->m_UpdatingHeading && manager->m_Delegate != nullptr)
            manager->m_Delegate->didUpdateHeading(heading);
}

void ShellLocationManager::feedFailure()
{
    // One call per manager, even with both kinds running, and its updates stay on.
    const std::vector<ShellLocationManager*> managers = gLocationManagers;
    for (ShellLocationManager* manager : managers)
        if ((manager->m_UpdatingLocation || manager->m_UpdatingHeading) && manager->m_Delegate != nullptr)
            manager->m_Delegate->didFail();
}

void ResetShellMotionServices()
{
    // A manager whose gyroscope updates already run still receives rates; only later starts are
    // refused.
    gHasGyroscope = false;
}
