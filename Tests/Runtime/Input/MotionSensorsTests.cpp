// The shell's motion sensors and location service over the host's stand-ins, seen from the
// engine's side (the hooks the shell installs), with the engine's real acceleration queue.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "Classes/MotionSensors.h"
#include "Platform/Shell/MotionServices.h"
#include "Platform/Shell/Orientation.h"
#include "Platform/Shell/TouchScript.h"
#include "PlatformDependent/iPhonePlayer/DeviceSensors.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"

namespace
{
// The sensors, the location service, the orientation and the touches are global state, so the
// fixture resets them after each test. A test has no motion manager until it calls
// StartMotionSensors, and some tests check what happens before that.
class MotionSensors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetTouches();
        InstallSensorHooks();
    }

    void TearDown() override
    {
        ResetMotionSensors();
        ResetShellMotionServices();
        ResetShellOrientation();
        SetSensorHooks(nullptr);
        // One test sets the frequency to 0, which would keep acceleration samples from the tests
        // after it.
        SetAccelerometerFrequency(60);
        ResetGyroscopeValues();
        ResetTouches();
    }

    // Copies one queued event. A missing event fails the test here, and the caller still gets an
    // event that started out zeroed.
    static AccelerationEvent Sample(int index)
    {
        AccelerationEvent event{};
        EXPECT_TRUE(CopyAccelerationEvent(index, event));
        return event;
    }
};

// Seconds since the epoch on the system clock, the scale of a fix's timestamp, so two calls can
// enclose a fix.
double Now()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}
}

TEST_F(MotionSensors, AccelerationIsTurnedToTheScreenWhileCompensated)
{
    StartMotionSensors();
    // Orientation 2 negates x and y, 3 turns (x, y) into (-y, x) and 4 into (y, -x); z stays as it
    // is. So (1, 2, 3) becomes (-2, 1, 3) in orientation 3, and the last row shows the same
    // orientation left unturned without compensation.
    struct Case
    {
        int orientation;
        bool compensate;
        float x, y, z;
    };
    // The device's (1, 2, 3) in the screen's frame.
    const Case cases[] = {
        {1, true, 1, 2, 3}, {2, true, -1, -2, 3}, {3, true, -2, 1, 3}, {4, true, 2, -1, 3}, {3, false, 1, 2, 3},
    };
    double time = 1.0;
    for (const Case& c : cases)
    {
        // Both settings are made before the sample is fed, so they hold when it arrives as well as
        // when it is read.
        SetCurrentOrientation(c.orientation);
        SetCompensateSensors(c.compensate);
        EXPECT_EQ(GetCompensateSensors(), c.compensate);
        UpdateTouchSlots();  // a new frame: the queue starts again
        ShellMotionManager::feedAcceleration(ShellVector3{1, 2, 3}, time += 0.1);
        // Fatal on purpose: without exactly one event, the values read next would mean nothing.
        ASSERT_EQ(CountAccelerationEvents(), 1) << c.orientation;
        const AccelerationEvent event = Sample(0);
        EXPECT_EQ(event.x, c.x) << c.orientation << " " << c.compensate;
        EXPECT_EQ(event.y, c.y) << c.orientation << " " << c.compensate;
        EXPECT_EQ(event.z, c.z) << c.orientation << " " << c.compensate;
    }
    // The Part's own example: landscape with the home button right turns (1, 0, 0) into (0, 1, 0).
    SetCompensateSensors(true);
    SetCurrentOrientation(3);
    // With (x, y) turned into (-y, x), x may come out as negative zero, which still compares equal
    // to 0.0f.
    ShellMotionManager::feedAcceleration(ShellVector3{1, 0, 0}, time += 0.1);
    float x, y, z;
    GetCurrentAcceleration(x, y, z);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 1.0f);
    EXPECT_EQ(z, 0.0f);
}

TEST_F(MotionSensors, NoAccelerometerUpdatesAtFrequencyZero)
{
    // Set before the sensors start. The sample fed afterwards must not reach the queue at all.
    SetAccelerometerFrequency(0);
    StartMotionSensors();
    ShellMotionManager::feedAcceleration(ShellVector3{1, 0, 0}, 1.0);
    EXPECT_EQ(CountAccelerationEvents(), 0);
}

TEST_F(MotionSensors, GyroscopeIntervalIsClampedAndKeptOnlyWithTheMotionManager)
{
    // Asked for before there is a motion manager, so the getter must read 0 and not 0.5.
    SetGyroUpdateInterval(0.5f);
    EXPECT_EQ(GetGyroUpdateInterval(), 0.0f) << "no motion manager yet";
    StartMotionSensors();
    const struct
    {
        // The kept interval lies between 1/60 and 1: 0.001 is raised to 0.016666668, 5 is lowered
        // to 1 and 0.25 passes unchanged. NaN is false in every ordered comparison and could slip
        // through a careless clamp, so it has a row of its own and must end at the lower bound.
        float asked, kept;
    } cases[] = {{0.001f, 0.016666668f}, {5.0f, 1.0f}, {0.25f, 0.25f}, {NAN, 0.016666668f}, {-1.0f, 0.016666668f}};
    for (const auto& c : cases)
    {
        SetGyroUpdateInterval(c.asked);
        EXPECT_EQ(GetGyroUpdateInterval(), c.kept) << c.asked;
    }
}

TEST_F(MotionSensors, TheGyroscopeNeverStartsWithTheSwitchOff)
{
    // The host has a gyroscope here, but the switch is never turned on. Availability follows the
    // host once the sensors have started; enabling also needs the switch.
    ShellMotionManager::declareGyroscope();
    EXPECT_FALSE(IsGyroAvailable()) << "no motion manager yet";
    StartMotionSensors();
    EXPECT_TRUE(IsGyroAvailable());
    SetGyroEnabled(true);
    EXPECT_FALSE(IsGyroEnabled());
    // Fed although the gyroscope is refused: none of these numbers may show up in the readings
    // checked in the loop below.
    ShellMotionManager::feedRotationRate(ShellVector3{1, 2, 3});

    // The attitude is the identity, turned by the orientation's quaternion in 2 .. 4.
    const struct
    {
        // 0.70710677 is the sine and cosine of 45 degrees, half of a quarter turn, so orientations
        // 3 and 4 are quarter turns about z and (0, 0, 1, 0) is a half turn. A quaternion and its
        // negative describe the same rotation, but the components are compared one by one, so the
        // signs have to match as well.
        int orientation;
        bool compensate;
        Quaternionf attitude;
    } cases[] = {
        {1, true, {0, 0, 0, 1}},
        {2, true, {0, 0, 1, 0}},
        {3, true, {0, 0, 0.70710677f, -0.70710677f}},
        {4, true, {0, 0, -0.70710677f, -0.70710677f}},
        {3, false, {0, 0, 0, 1}},
    };
    for (const auto& c : cases)
    {
        SetCurrentOrientation(c.orientation);
        SetCompensateSensors(c.compensate);
        // Read after the orientation and the compensation are set, so the attitude checked below
        // belongs to this row.
        ReadMotionSensors();
        const Quaternionf attitude = GetGyroAttitude();
        EXPECT_EQ(attitude.x, c.attitude.x) << c.orientation;
        EXPECT_EQ(attitude.y, c.attitude.y) << c.orientation;
        EXPECT_EQ(attitude.z, c.attitude.z) << c.orientation;
        EXPECT_EQ(attitude.w, c.attitude.w) << c.orientation;
        for (const Vector3f& value :
             {GetGyroRotationRate(), GetGyroRotationRateUnbiased(), GetGyroGravity(), GetGyroUserAcceleration()})
        {
            EXPECT_EQ(value.x, 0.0f);
            EXPECT_EQ(value.y, 0.0f);
            EXPECT_EQ(value.z, 0.0f);
        }
    }
}

TEST_F(MotionSensors, WithTheSwitchOnTheRotationRateIsCompensated)
{
    // With the switch on before the start, the gyroscope runs without any call to SetGyroEnabled.
    SetGyroscopeSwitch(true);
    ShellMotionManager::declareGyroscope();
    StartMotionSensors();
    EXPECT_TRUE(IsGyroEnabled());
    // Orientation 4 turns (x, y) into (y, -x), so (1, 2, 3) is read as (2, -1, 3). Compensation is
    // not set here: the test relies on it being on after the fixture's resets.
    SetCurrentOrientation(4);
    ShellMotionManager::feedRotationRate(ShellVector3{1, 2, 3});
    ReadMotionSensors();
    EXPECT_EQ(GetGyroRotationRate().x, 2.0f);
    EXPECT_EQ(GetGyroRotationRate().y, -1.0f);
    EXPECT_EQ(GetGyroRotationRate().z, 3.0f);

    SetGyroEnabled(false);
    EXPECT_FALSE(IsGyroEnabled());
    // A new read after the stop must give zero and not repeat the last rate.
    ReadMotionSensors();
    EXPECT_EQ(GetGyroRotationRate().x, 0.0f) << "no data once stopped";
}

TEST_F(MotionSensors, AHostWithoutAGyroscopeHasNone)
{
    // The switch alone is not enough: no gyroscope has been declared on the host, so none is
    // available.
    SetGyroscopeSwitch(true);
    StartMotionSensors();
    EXPECT_FALSE(IsGyroAvailable());
    EXPECT_FALSE(IsGyroEnabled());
}

TEST_F(MotionSensors, LocationServiceStates)
{
    EXPECT_TRUE(IsLocationServiceEnabledByUser());
    EXPECT_EQ(GetLocationServiceStatus(), kLocationServiceStopped);
    ShellLocationManager::feedLocation(10, 20, 30, 5, 6);
    EXPECT_EQ(GetLastLocation().latitude, 0.0f) << "nothing delivered while stopped";

    SetLocationDesiredAccuracy(10);
    SetLocationDistanceFilter(10);
    // A start only leads to initializing; it takes the first fix to make the service running.
    EXPECT_EQ(StartLocationUpdates(), kLocationServiceInitializing);
    // A stop before the first fix does nothing: the fix still comes and the service runs.
    EXPECT_EQ(StopLocationUpdates(), kLocationServiceInitializing);
    // Taken before the fix is fed, so its timestamp must lie between this moment and the later
    // call to Now.
    const double before = Now();
    ShellLocationManager::feedLocation(37.566535, 126.977969, 38.25, 5, 3);
    EXPECT_EQ(GetLocationServiceStatus(), kLocationServiceRunning);
    const LocationInfo fix = GetLastLocation();
    // The coordinates are fed as double literals but expected as the nearest floats, hence the f
    // on each number; the comparison is exact.
    EXPECT_EQ(fix.latitude, 37.566535f);
    EXPECT_EQ(fix.longitude, 126.977969f);
    EXPECT_EQ(fix.altitude, 38.25f);
    EXPECT_EQ(fix.horizontalAccuracy, 5.0f);
    EXPECT_EQ(fix.verticalAccuracy, 3.0f);
    EXPECT_GE(fix.timestamp, before);
    EXPECT_LE(fix.timestamp, Now());
    EXPECT_EQ(StartLocationUpdates(), kLocationServiceRunning) << "a start while running does nothing";

    EXPECT_EQ(StopLocationUpdates(), kLocationServiceStopped);
    // The stop keeps the last fix readable. Had this location been delivered, the latitude would
    // read 1.
    ShellLocationManager::feedLocation(1, 2, 3, 4, 5);
    EXPECT_EQ(GetLastLocation().latitude, 37.566535f) << "stopped updates deliver nothing";

    // A failure fails location and heading; a new start is accepted.
    StartLocationUpdates();
    // The compass is asked for as well, so that one failure can be seen to end both services.
    SetCompassEnabled(true);
    ShellLocationManager::feedFailure();
    EXPECT_EQ(GetLocationServiceStatus(), kLocationServiceFailed);
    EXPECT_FALSE(IsCompassEnabled());
    EXPECT_EQ(StartLocationUpdates(), kLocationServiceInitializing);
}

TEST_F(MotionSensors, HeadingsAreTurnedToTheScreen)
{
    EXPECT_FALSE(IsCompassEnabled());
    SetCompassEnabled(true);
    EXPECT_FALSE(IsCompassEnabled()) << "initialising until the first heading";
    const struct
    {
        // Orientations 2, 3 and 4 add 180, 90 and 270 degrees, wrapped at 360: a true heading of
        // 350 becomes 530 - 360 = 170 in orientation 2 and 440 - 360 = 80 in orientation 3. The
        // raw x and y turn as the acceleration does.
        int orientation;
        bool compensate;
        float magnetic, trueHeading, x, y;
    } cases[] = {
        {1, true, 10, 350, 1, 2}, {2, true, 190, 170, -1, -2}, {3, true, 100, 80, -2, 1},
        {4, true, 280, 260, 2, -1}, {4, false, 10, 350, 1, 2},
    };
    for (const auto& c : cases)
    {
        SetCurrentOrientation(c.orientation);
        SetCompensateSensors(c.compensate);
        ShellLocationManager::feedHeading(10, 350, 1, 2, 3);
        EXPECT_TRUE(IsCompassEnabled());
        const HeadingInfo heading = GetLastHeading();
        // The headings go through arithmetic, so small rounding is allowed; the raw values are
        // only swapped and negated and must match exactly.
        EXPECT_FLOAT_EQ(heading.magneticHeading, c.magnetic) << c.orientation;
        EXPECT_FLOAT_EQ(heading.trueHeading, c.trueHeading) << c.orientation;
        EXPECT_EQ(heading.rawX, c.x) << c.orientation;
        EXPECT_EQ(heading.rawY, c.y) << c.orientation;
        EXPECT_EQ(heading.rawZ, 3.0f) << c.orientation;
    }
    SetCompassEnabled(false);
    EXPECT_FALSE(IsCompassEnabled());
}

TEST_F(MotionSensors, TouchScriptSensorLinesReachTheServices)
{
    TouchScript script;
    // Six of the eleven lines are bad, so Parse returns false, yet the five good ones are kept and
    // can be replayed.
    EXPECT_FALSE(script.Parse("1 accel 0 -1 0\n"
                              "1 gyro 0.5 0 0\n"
                              "2 location 37.5 127 40 5 3\n"
                              "2 heading 90 92 10 20 30\n"
                              "3 location failed\n"
                              "4 location 91 0 0 0 0\n"      // latitude out of range
                              "4 location 0 181 0 0 0\n"     // longitude out of range
                              "4 heading 360 0 0 0 0\n"      // heading out of range
                              "4 accel 1e999 0 0\n"          // not a finite number
                              "4 gyro 1 2\n"                 // a number short
                              "4 location failed now\n"));   // trailing field
    ASSERT_EQ(script.events().size(), 5u);
    // The services have to be started before the replay, because a location fed to a stopped
    // service is dropped.
    StartMotionSensors();
    StartLocationUpdates();
    SetCompassEnabled(true);
    // The first argument selects the lines that begin with that number: 1 the acceleration and
    // rotation, 2 the location and heading, 3 the failure.
    script.ReplayFrame(1, 320, 480, 1.0);
    ASSERT_EQ(CountAccelerationEvents(), 1);
    EXPECT_EQ(Sample(0).y, -1.0f);
    script.ReplayFrame(2, 320, 480, 1.1);
    EXPECT_EQ(GetLastLocation().latitude, 37.5f);
    EXPECT_EQ(GetLastLocation().verticalAccuracy, 3.0f);
    // The orientation is left as the resets put it, so nothing is turned and 92 arrives as 92.
    EXPECT_EQ(GetLastHeading().trueHeading, 92.0f);
    EXPECT_EQ(GetLastHeading().rawZ, 30.0f);
    script.ReplayFrame(3, 320, 480, 1.2);
    EXPECT_EQ(GetLocationServiceStatus(), kLocationServiceFailed);
}
