using System.Collections.Generic;
using KorvaEngine;

// Builds physics scenes from script and reports what the scripts saw, one line per event.
public class PhysicsProbe : MonoBehaviour
{
    static readonly List<string> s_Lines = new List<string>();
    static readonly ProbeObjects s_Made = new ProbeObjects();
    static Rigidbody s_Body;

    public static string Take()
    {
        string lines = string.Join("\n", s_Lines.ToArray());
        s_Lines.Clear();
        return lines;
    }

    public static void Add(string line) { s_Lines.Add(line); }

    static string R(float value) { return value.ToString("R"); }
    static string V(Vector3 v) { return R(v.x) + " " + R(v.y) + " " + R(v.z); }

    public static void Clear()
    {
        s_Made.DestroyAll();
        s_Lines.Clear();
        s_Body = null;
    }

    // A static box floor, ten capsule pins on the 30.5 cm triangle at z = 18, and a ball thrown
    // down the lane at 8 m/s.
    public static void BuildLane()
    {
        GameObject floor = s_Made.Make("Floor", new Vector3(0, -0.5f, 10), typeof(BoxCollider), typeof(CollisionWatcher));
        floor.GetComponent<BoxCollider>().size = new Vector3(2, 1, 24);
        int pin = 0;
        for (int row = 0; row < 4; ++row)
        {
            for (int i = 0; i <= row; ++i)
            {
                float x = (i - row * 0.5f) * 0.305f;
                float z = 18.0f + row * 0.305f * 0.8660254f;
                GameObject pinObject = s_Made.Make("Pin" + pin++, new Vector3(x, 0.19f, z), typeof(CapsuleCollider), typeof(Rigidbody), typeof(EnterOnlyWatcher));
                CapsuleCollider capsule = pinObject.GetComponent<CapsuleCollider>();
                capsule.radius = 0.06f;
                capsule.height = 0.38f;
                pinObject.GetComponent<Rigidbody>().mass = 1.5f;
            }
        }
        GameObject ball = s_Made.Make("Ball", new Vector3(0, 0.11f, 1), typeof(SphereCollider), typeof(Rigidbody), typeof(CollisionWatcher));
        ball.GetComponent<SphereCollider>().radius = 0.11f;
        Rigidbody body = ball.GetComponent<Rigidbody>();
        body.mass = 7.0f;
        // A rolling ball spins at v / r: far above the default cap of 7 rad/s.
        body.maxAngularVelocity = 100.0f;
        body.velocity = new Vector3(0, 0, 8);
    }

    // A body of mass 2 without gravity: each force mode with (3, 0, 0), for one fixed step.
    public static void PushWithMode(int mode)
    {
        GameObject box = s_Made.Make("Pushed", Vector3.zero, typeof(BoxCollider), typeof(Rigidbody));
        s_Body = box.GetComponent<Rigidbody>();
        s_Body.useGravity = false;
        s_Body.mass = 2.0f;
        s_Body.AddForce(new Vector3(3, 0, 0), (ForceMode)mode);
    }

    public static string BodyVelocity() { return V(s_Body.velocity); }
    public static string BodyPosition() { return V(s_Body.transform.position); }

    // A ball at 6 m/s along z, without gravity, into a wall 2 m ahead.
    public static void BallIntoWall()
    {
        GameObject wall = s_Made.Make("Wall", new Vector3(0, 0, 3), typeof(BoxCollider), typeof(CollisionWatcher));
        wall.GetComponent<BoxCollider>().size = new Vector3(4, 4, 1);
        GameObject ball = s_Made.Make("Ball", new Vector3(0, 0, 0), typeof(SphereCollider), typeof(Rigidbody), typeof(CollisionWatcher));
        ball.GetComponent<SphereCollider>().radius = 0.25f;
        s_Body = ball.GetComponent<Rigidbody>();
        s_Body.useGravity = false;
        s_Body.velocity = new Vector3(0, 0, 6);
    }

    public static void DropBall(float height)
    {
        GameObject ball = s_Made.Make("Faller", new Vector3(0, height, 0), typeof(SphereCollider), typeof(Rigidbody));
        s_Body = ball.GetComponent<Rigidbody>();
        s_Body.angularDrag = 0.0f;
    }

    public static void MakeKinematicAndMove()
    {
        GameObject box = s_Made.Make("Mover", Vector3.zero, typeof(BoxCollider), typeof(Rigidbody));
        s_Body = box.GetComponent<Rigidbody>();
        s_Body.isKinematic = true;
        s_Body.MovePosition(new Vector3(0, 0, 2));
        s_Body.constraints = (RigidbodyConstraints)127;
        Add("constraints " + (int)s_Body.constraints);
        Add("before " + V(box.transform.position));
    }

    // Each primitive's name, collider class and its other two components, then a raycast
    // collider's values and bounds.
    public static string PrimitivesAndFeelers()
    {
        List<string> lines = new List<string>();
        for (int type = 0; type <= 6; ++type)
        {
            GameObject made = GameObject.CreatePrimitive((PrimitiveType)type);
            if (made == null)
            {
                lines.Add("primitive " + type + " null");
                continue;
            }
            s_Made.Keep(made);
            Collider collider = made.GetComponent<Collider>();
            lines.Add("primitive " + type + " " + made.name + " " + collider.GetType().Name + " " +
                      (made.GetComponent("MeshFilter") != null) + " " + (made.GetComponent("MeshRenderer") != null));
            CapsuleCollider capsule = collider as CapsuleCollider;
            if (capsule != null)
                lines.Add("height " + made.name + " " + R(capsule.height));
        }
        GameObject feeler = s_Made.Make("Feeler", Vector3.zero, typeof(RaycastCollider));
        RaycastCollider ray = feeler.GetComponent<RaycastCollider>();
        ray.length = 2.0f;
        ray.center = new Vector3(1, 0, 0);
        lines.Add("feeler " + R(ray.length) + " " + V(ray.center));
        Bounds bounds = ray.bounds;
        lines.Add("feelerBounds " + V(bounds.center) + " " + V(bounds.extents));
        return string.Join("\n", lines.ToArray());
    }

    // Settings and queries that need no frame.
    public static string Settings()
    {
        List<string> lines = new List<string>();
        Physics.sleepVelocity = 0.15f;
        lines.Add("sleepVelocity " + R(Physics.sleepVelocity));
        Physics.bounceThreshold = 2.0f;
        lines.Add("bounceThreshold " + R(Physics.bounceThreshold));
        Physics.solverIterationCount = 0;
        lines.Add("iterations0 " + Physics.solverIterationCount);
        Physics.solverIterationCount = 500;
        lines.Add("iterations500 " + Physics.solverIterationCount);
        Physics.solverIterationCount = 6;
        Physics.penetrationPenaltyForce = 3.0f;
        lines.Add("penalty " + R(Physics.penetrationPenaltyForce));
        Physics.IgnoreLayerCollision(8, 9);
        lines.Add("ignore98 " + Physics.GetIgnoreLayerCollision(9, 8));
        Physics.IgnoreLayerCollision(8, 9, false);

        GameObject near = s_Made.Make("Near", new Vector3(0, 0, 5), typeof(BoxCollider));
        GameObject hidden = s_Made.Make("Hidden", new Vector3(0, 0, 10), typeof(BoxCollider));
        hidden.layer = 2;
        RaycastHit hit;
        lines.Add("zero " + Physics.Raycast(Vector3.zero, Vector3.zero, out hit) + " " + (hit.collider == null));
        bool found = Physics.Raycast(Vector3.zero, new Vector3(0, 0, 5), out hit);
        lines.Add("ray " + found + " " + R(hit.distance) + " " + hit.collider.gameObject.name + " " + V(hit.normal));
        lines.Add("rayHitTransform " + hit.transform.name + " " + (hit.rigidbody == null));
        lines.Add("all " + Physics.RaycastAll(new Ray(Vector3.zero, Vector3.forward)).Length + " " +
                  Physics.RaycastAll(Vector3.zero, Vector3.forward, float.PositiveInfinity, -1).Length);
        lines.Add("allZero " + Physics.RaycastAll(Vector3.zero, Vector3.zero).Length);
        Collider[] overlapping = Physics.OverlapSphere(new Vector3(0, 0, 10), 0.25f);
        lines.Add("overlap " + overlapping.Length + " " + (overlapping.Length > 0 ? overlapping[0].gameObject.name : "-"));
        lines.Add("sphereCast " + Physics.SphereCast(Vector3.zero, 0.5f, Vector3.forward, out hit, 100.0f) + " " + R(hit.distance));
        lines.Add("check " + Physics.CheckSphere(new Vector3(0, 0, 5), 0.1f) + " " + Physics.CheckSphere(new Vector3(0, 3, 5), 0.1f));
        lines.Add("linecast " + Physics.Linecast(Vector3.zero, new Vector3(0, 0, 3)) + " " + Physics.Linecast(Vector3.zero, new Vector3(0, 0, 6)));
        Bounds bounds = near.GetComponent<BoxCollider>().bounds;
        lines.Add("bounds " + V(bounds.center) + " " + V(bounds.extents));
        lines.Add("colliderRay " + near.GetComponent<Collider>().Raycast(new Ray(new Vector3(0, 0, -1), Vector3.forward), out hit, 100.0f) + " " + R(hit.distance));

        PhysicMaterial material = new PhysicMaterial();
        lines.Add("material " + R(material.dynamicFriction) + " " + R(material.staticFriction) + " " + R(material.bounciness) + " " +
                  material.frictionCombine + " '" + material.name + "'");
        Collider collider = near.GetComponent<Collider>();
        PhysicMaterial first = collider.material;
        PhysicMaterial second = collider.material;
        lines.Add("instance " + (first == second) + " " + first.name);
        collider.sharedMaterial = material;
        lines.Add("shared " + (collider.sharedMaterial == material));
        try
        {
            Physics.IgnoreCollision(null, collider);
            lines.Add("ignoreNull none");
        }
        catch (System.NullReferenceException)
        {
            lines.Add("ignoreNull thrown");
        }
        return string.Join("\n", lines.ToArray());
    }
}

// Records every collision message with the other object's name, its own collider, the other
// rigid body, the first contact's normal and the relative velocity.
public class CollisionWatcher : MonoBehaviour
{
    void Report(string kind, Collision collision)
    {
        ContactPoint contact = collision.contacts[0];
        PhysicsProbe.Add(kind + " " + name + " " + collision.gameObject.name + " this=" + contact.thisCollider.name + " other=" +
                         contact.otherCollider.name + " body=" + (collision.rigidbody == null ? "null" : collision.rigidbody.name) +
                         " n=" + contact.normal.y.ToString("R") + " v=" + collision.relativeVelocity.z.ToString("R"));
    }

    void OnCollisionEnter(Collision collision) { Report("Enter", collision); }
}

public class EnterOnlyWatcher : MonoBehaviour
{
    void OnCollisionEnter(Collision collision)
    {
        PhysicsProbe.Add("Enter " + name + " " + collision.gameObject.name);
    }
}
