using System.Collections.Generic;
using KorvaEngine;

// Wheel colliders driven from script; each call reports what the script saw, one line per value.
public class WheelProbe : MonoBehaviour
{
    static readonly ProbeObjects s_Made = new ProbeObjects();
    static readonly List<WheelCollider> s_Wheels = new List<WheelCollider>();

    static string R(float value) { return value.ToString("R"); }

    public static void Clear()
    {
        s_Made.DestroyAll();
        s_Wheels.Clear();
    }

    // A floor, and a body of mass 4 on four wheels of radius 0.5 and travel 0.1 at the height.
    public static void BuildCar(float height)
    {
        GameObject floor = s_Made.Make("Floor", new Vector3(0, -0.5f, 0), typeof(BoxCollider));
        floor.GetComponent<BoxCollider>().size = new Vector3(40, 1, 40);
        GameObject car = s_Made.Make("Car", new Vector3(0, height, 0), typeof(Rigidbody));
        Rigidbody body = car.GetComponent<Rigidbody>();
        body.mass = 4;
        body.inertiaTensor = new Vector3(4, 4, 4);
        body.sleepVelocity = 0;
        body.sleepAngularVelocity = 0;
        for (int i = 0; i < 4; ++i)
        {
            GameObject wheelObject = s_Made.Make("Wheel" + i, Vector3.zero);
            wheelObject.transform.parent = car.transform;
            wheelObject.transform.localPosition = new Vector3(i < 2 ? -1 : 1, 0, i % 2 == 0 ? -1 : 1);
            WheelCollider wheel = wheelObject.AddComponent<WheelCollider>();
            wheel.radius = 0.5f;
            wheel.suspensionDistance = 0.1f;
            JointSpring spring = new JointSpring();
            spring.spring = 1000;
            spring.damper = 15;
            wheel.suspensionSpring = spring;
            s_Wheels.Add(wheel);
        }
    }

    public static string Report()
    {
        List<string> lines = new List<string>();
        foreach (WheelCollider wheel in s_Wheels)
        {
            WheelHit hit = new WheelHit();
            hit.forwardSlip = 5;
            bool got = wheel.GetGroundHit(out hit);
            lines.Add("wheel " + wheel.name + " " + wheel.isGrounded + " " + got + " " + R(hit.force) + " " + R(hit.forwardSlip) + " " +
                      (hit.collider != null ? hit.collider.name : "null") + " " + R(hit.normal.y));
        }
        lines.Add("height " + R(s_Wheels[0].transform.parent.position.y));
        return string.Join("\n", lines.ToArray());
    }

    // Values that need no frame.
    public static string Settings()
    {
        List<string> lines = new List<string>();
        GameObject car = s_Made.Make("Settings", Vector3.zero, typeof(Rigidbody), typeof(WheelCollider));
        WheelCollider wheel = car.GetComponent<WheelCollider>();
        wheel.mass = 0;
        lines.Add("mass " + R(wheel.mass));
        wheel.steerAngle = 30;
        lines.Add("steer " + R(wheel.steerAngle));
        wheel.motorTorque = 7;
        wheel.brakeTorque = 3;
        lines.Add("torques " + R(wheel.motorTorque) + " " + R(wheel.brakeTorque) + " " + R(wheel.rpm));
        WheelFrictionCurve curve = wheel.forwardFriction;
        lines.Add("curve " + R(curve.extremumSlip) + " " + R(curve.extremumValue) + " " + R(curve.asymptoteSlip) + " " +
                  R(curve.asymptoteValue) + " " + R(curve.stiffnessFactor));
        curve.stiffnessFactor = 0.5f;
        wheel.sidewaysFriction = curve;
        lines.Add("sideways " + R(wheel.sidewaysFriction.stiffnessFactor) + " " + R(wheel.forwardFriction.stiffnessFactor));
        wheel.center = new Vector3(0, -0.2f, 0);
        lines.Add("center " + R(wheel.center.y));
        WheelHit hit = new WheelHit();
        hit.force = 2;
        hit.forwardSlip = 0.25f;
        lines.Add("hitFields " + R(hit.force) + " " + R(hit.forwardSlip) + " " + R(hit.sidewaysSlip));

        GameObject lonely = s_Made.Make("Lonely", Vector3.zero, typeof(WheelCollider));
        WheelCollider alone = lonely.GetComponent<WheelCollider>();
        alone.steerAngle = 30;
        lines.Add("alone " + R(alone.steerAngle) + " " + alone.isGrounded + " " + R(alone.rpm));
        s_Made.Destroy(lonely);
        try
        {
            float radius = alone.radius;
            lines.Add("destroyed " + R(radius));
        }
        catch (System.NullReferenceException)
        {
            lines.Add("destroyed thrown");
        }
        return string.Join("\n", lines.ToArray());
    }
}
