#pragma once
// The platform's motion manager and location manager as this host stands them in. The host
// has no sensor hardware: readings come from whoever feeds them (the touch script, tests), and
// a manager delivers a reading only while its updates of that kind run, as the platform does.
// The host has an accelerometer, a magnetometer for headings and location services switched
// on; it has a gyroscope only once one is declared (a touch script with gyroscope lines), and
// no device-motion sensor fusion. Main thread.
#include <functional>

struct ShellVector3
{
    double x, y, z;
};

// The accelerometer handler runs on the thread that feeds the sample (the platform runs it on
// an operation queue; the engine's sample list is locked either way).
using ShellAccelerometerHandler = std::function<void(const ShellVector3& acceleration, double timestamp)>;

class ShellMotionManager
{
public:
    ShellMotionManager();
    ~ShellMotionManager();
    ShellMotionManager(const ShellMotionManager&) = delete;
    ShellMotionManager& operator=(const ShellMotionManager&) = delete;

    bool isAccelerometerAvailable() const { return true; }
    bool isGyroAvailable() const;
    bool isDeviceMotionAvailable() const { return false; }
    bool isGyroActive() const { return m_GyroActive; }
    bool isDeviceMotionActive() const { return false; }
    bool isAccelerometerActive() const { return static_cast<bool>(m_AccelerometerHandler); }

    void startAccelerometerUpdates(double interval, ShellAccelerometerHandler handler);
    void stopAccelerometerUpdates();
    double accelerometerUpdateInterval() const { return m_AccelerometerInterval; }
    // Nothing starts without the hardware.
    void startGyroUpdates();
    void stopGyroUpdates();
    void startDeviceMotionUpdates() {}
    void stopDeviceMotionUpdates() {}
    void setGyroUpdateInterval(double seconds) { m_GyroInterval = seconds; }
    double gyroUpdateInterval() const { return m_GyroInterval; }
    // The latest rotation rate (radians per second) while gyroscope updates run; false without.
    bool gyroData(ShellVector3& rotationRate) const;

    // The host's sensors, fed from outside. A sample reaches the manager that exists, if its
    // updates of that kind run; otherwise it is dropped.
    static void feedAcceleration(const ShellVector3& acceleration, double timestamp);
    static void feedRotationRate(const ShellVector3& rotationRate);
    // The host has a gyroscope from now on (until ResetShellMotionServices).
    static void declareGyroscope();

private:
    ShellAccelerometerHandler m_AccelerometerHandler;
    double m_AccelerometerInterval = 0.0;
    double m_GyroInterval = 0.0;
    bool m_GyroActive = false;
    bool m_HasGyroData = false;
    ShellVector3 m_RotationRate{0, 0, 0};
};

struct ShellLocation
{
    double timestamp;  // seconds since 1970-01-01
    double latitude, longitude, altitude;
    double horizontalAccuracy, verticalAccuracy;
};

struct ShellHeading
{
    double magneticHeading, trueHeading;  // degrees
    double x, y, z;                       // raw magnetometer reading, microtesla
    double timestamp;                     // seconds since 1970-01-01
};

class ShellLocationManagerDelegate
{
public:
    virtual ~ShellLocationManagerDelegate() = default;
    virtual void didUpdateLocation(const ShellLocation& location) = 0;
    virtual void didUpdateHeading(const ShellHeading& heading) = 0;
    virtual void didFail() = 0;
};

class ShellLocationManager
{
public:
    explicit ShellLocationManager(ShellLocationManagerDelegate* delegate);
    ~ShellLocationManager();
    ShellLocationManager(const ShellLocationManager&) = delete;
    ShellLocationManager& operator=(const ShellLocationManager&) = delete;

    // The user's location-services switch: on here.
    static bool locationServicesEnabled() { return true; }
    static bool headingAvailable() { return true; }

    // Kept as asked; the stand-in delivers every fed fix, whatever its accuracy or distance.
    void setDesiredAccuracy(double metres) { m_DesiredAccuracy = metres; }
    void setDistanceFilter(double metres) { m_DistanceFilter = metres; }
    double desiredAccuracy() const { return m_DesiredAccuracy; }
    double distanceFilter() const { return m_DistanceFilter; }
    void startUpdatingLocation() { m_UpdatingLocation = true; }
    void stopUpdatingLocation() { m_UpdatingLocation = false; }
    void startUpdatingHeading() { m_UpdatingHeading = true; }
    void stopUpdatingHeading() { m_UpdatingHeading = false; }
    bool isUpdatingLocation() const { return m_UpdatingLocation; }
    bool isUpdatingHeading() const { return m_UpdatingHeading; }

    // Stamped with the wall clock; delivered to the manager's delegate while it updates that kind.
    static void feedLocation(double latitude, double longitude, double altitude, double horizontalAccuracy,
                             double verticalAccuracy);
    static void feedHeading(double magneticHeading, double trueHeading, double x, double y, double z);
    // The platform cannot fix the position: delegates of managers that update anything hear it.
    static void feedFailure();

private:
    ShellLocationManagerDelegate* m_Delegate;
    double m_DesiredAccuracy = 1000.0;
    double m_DistanceFilter = 0.0;
    bool m_UpdatingLocation = false;
    bool m_UpdatingHeading = false;
};

// No gyroscope declared (between runs); live managers keep running.
void ResetShellMotionServices();
