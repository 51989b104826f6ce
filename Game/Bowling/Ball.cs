using KorvaEngine;

// The bowling ball: rests kinematically at home until launched, then records what it met on its
// run (lane, gutter, pit, obstacles, boosters) and when the run is over.
public class Ball : GameBehaviour
{
    // The ball bundle's name in the bundle table.
    public const string BundleName = "ball";
    // Below this forward speed on the lane the run is over.
    const float SlowSpeed = 1.5f;

    public Transform effectAnchor;
    Vector3 lastPosition;
    Vector3 homeLocalPosition;
    Quaternion homeLocalRotation;
    Vector3 homeLocalScale;
    float baseMass;
    float sizeScale;
    bool launched;
    bool onLane;
    bool finished;
    bool inGutter;
    bool airborne;
    bool inPit;

    void Awake()
    {
        Transform t = GetTransform();
        homeLocalPosition = t.localPosition;
        homeLocalRotation = t.localRotation;
        homeLocalScale = t.localScale;
        Rigidbody body = GetRigidbody();
        baseMass = body.mass;
        body.isKinematic = true;
        sizeScale = 1.0f;
    }

    void Update()
    {
        lastPosition = GetPosition();
    }

    // The speed changes only in a physics step: checked there, the run ends on the same step
    // whichever frame it falls in.
    void FixedUpdate()
    {
        if (IsRolling())
            CheckSlow();
    }

    void CheckSlow()
    {
        if (!onLane)
            return;
        Vector3 v = GetRigidbody().velocity;
        if (v.z != 0f && -v.z < SlowSpeed)
            finished = true;
    }

    void OnCollisionEnter(Collision collision)
    {
        Collider other = collision.collider;
        if (other == null)
            return;
        if (other.CompareTag(LaneTags.Obstacle))
        {
            Obstacle obstacle = collision.gameObject.GetComponent<Obstacle>();
            if (obstacle != null && (obstacle.obstacleType == 0 || obstacle.obstacleType == 6))
                airborne = true;
        }
        else if (other.CompareTag(LaneTags.Lane))
        {
            airborne = false;
        }
        else
        {
            finished = true;
        }
    }

    void OnTriggerEnter(Collider other)
    {
        if (!onLane)
        {
            onLane = true;
            SetSpinning(true);
        }
        if (other.CompareTag(LaneTags.Gutter))
            inGutter = true;
        if (other.CompareTag(LaneTags.Pit))
            inPit = true;
        if (other.CompareTag(LaneTags.Booster))
        {
            Booster booster = other.GetComponent<Booster>();
            if (booster != null)
            {
                if (booster.useDirection)
                    BoostTowards(booster.power, booster.direction);
                else
                    Boost(booster.power);
            }
        }
    }

    void SetSpinning(bool spinning)
    {
        foreach (BallSpin spin in GetComponentsInChildren<BallSpin>())
        {
            if (spinning)
                spin.StartSpin();
            else
                spin.StopSpin();
        }
    }

    // spin is accepted for the callers' sake and not used.
    public void Launch(Vector3 force, Vector3 spin)
    {
        Rigidbody body = GetRigidbody();
        body.isKinematic = false;
        body.velocity = Vector3.zero;
        body.angularVelocity = Vector3.zero;
        body.AddForce(force, ForceMode.Force);
        launched = true;
    }

    public void AddSideForce(float amount)
    {
        GetRigidbody().AddForce(new Vector3(-amount, 0f, 0f), ForceMode.Force);
    }

    public void Boost(float power)
    {
        Rigidbody body = GetRigidbody();
        if (body.isKinematic)
            return;
        Vector3 v = body.velocity;
        body.velocity = v + v.normalized * power;
    }

    public void BoostTowards(float power, Vector3 direction)
    {
        Rigidbody body = GetRigidbody();
        if (body.isKinematic)
            return;
        body.velocity = body.velocity + direction.normalized * power;
    }

    public void SetSize(float scale)
    {
        GetTransform().localScale = homeLocalScale * scale;
        ApplyScaleToMass(scale);
    }

    public void ApplyScaleToMass(float scale)
    {
        GetRigidbody().mass = baseMass * scale;
        sizeScale = scale;
    }

    public void SetMass(float mass)
    {
        GetRigidbody().mass = mass * sizeScale;
        baseMass = mass;
    }

    // The cosmetic effect from the ball bundle, under effectAnchor and inactive; null when the
    // bundle or the effect is missing.
    public GameObject SpawnEffect(string effectName)
    {
        BundleDownloader loader = BundleDownloader.GetInstance();
        GameObject prefab = loader != null ? loader.LoadAsset<GameObject>(BundleName, effectName) : null;
        if (prefab == null)
        {
            Debug.LogWarning("Ball: no effect \"" + effectName + "\" in the ball bundle");
            return null;
        }
        GameObject effect = (GameObject)Object.Instantiate(prefab);
        GameUtil.SetParentKeepLocal(effect.transform, effectAnchor);
        effect.SetActive(false);
        return effect;
    }

    public void DestroyEffect(GameObject effect)
    {
        Object.DestroyImmediate(effect);
    }

    public void ResetBall()
    {
        Transform t = GetTransform();
        t.localPosition = homeLocalPosition;
        t.localRotation = homeLocalRotation;
        SetSize(BowlingRules.DefaultBallSize);
        GetRigidbody().isKinematic = true;
        launched = false;
        onLane = false;
        finished = false;
        inGutter = false;
        inPit = false;
        airborne = false;
        SetSpinning(false);
    }

    public bool IsRolling() { return launched && !finished; }
    public bool IsLaunched() { return launched; }
    public bool IsOnLane() { return onLane; }
    public bool IsFinished() { return finished; }
    public bool IsInGutter() { return inGutter; }
    public bool IsAirborne() { return airborne; }
    public bool IsInPit() { return inPit; }
    public float GetSizeScale() { return sizeScale; }
    public float GetForwardSpeed() { return -GetRigidbody().velocity.z; }
    public Vector3 GetLastPosition() { return lastPosition; }
}
