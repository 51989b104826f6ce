using System.Collections;
using KorvaEngine;

// Turns the local player's stroke and the device's tilt into a throw: vertical dragging swings
// the arm (this object's pivot is the shoulder), horizontal dragging places the ball across the
// lane, reaching the forward limit while moving up releases it, and tilt then steers it.
public class ThrowControl : GameBehaviour
{
    public const int StateOff = 0;
    public const int StateReady = 1;
    public const int StateSwinging = 2;
    public const int StateRolling = 3;

    public Camera[] uiCameras;
    public AudioClip promptClip;
    Ball ball;
    public LayerMask uiLayerMask;
    public float minSwingAngle = -80.0f;
    public float maxSwingAngle = 15.0f;
    public float leftLimit = 0.5f;
    public float rightLimit = -0.5f;
    public float swingDegreesPerScreen = 1000.0f;
    public float sideAimFactor = 0.1f;
    public float steerInterval = 0.04f;
    public float steerForce = 10.0f;
    public float promptDelay = 5.0f;
    int state;
    Vector3 touchStart;
    float startX;
    float startAngle;
    float tiltBaseline;
    float nextSteerTime;
    float steerTotal;
    float backswingAngle;
    float previousAngle;
    public float minPower = 750.0f;
    public float maxPower = 1000.0f;
    public float leftSteerGain = 1.0f;
    public float rightSteerGain = 1.0f;
    public float loft = 0.0f;
    bool steerReversed;
    Vector3 homePosition;
    Quaternion homeRotation;

    void Start()
    {
        ball = null;
        homePosition = GetPosition();
        homeRotation = GetRotation();
    }

    void Update()
    {
        switch (state)
        {
            case StateReady:
                if (TouchInput.AnyTouchBegan())
                    BeginSwing();
                break;
            case StateSwinging:
                if (TouchInput.IsTouching())
                    Swing();
                else
                    state = StateReady;
                break;
            case StateRolling:
                Steer();
                break;
        }
    }

    public void SetBall(int ballId)
    {
        BallInfo row = BallInfoManager.GetInstance().GetBallInfo(ballId);
        if (row == null)
        {
            Debug.LogError("ThrowControl: no ball " + ballId + " in the ball table");
            return;
        }
        minPower = row.minPower;
        maxPower = row.maxPower;
        leftSteerGain = row.leftSteerGain;
        rightSteerGain = row.rightSteerGain;
        loft = row.loft;
        Ball own = GetComponent<Ball>();
        if (own != null)
            own.SetMass(row.mass);
    }

    public void Arm(bool reversed)
    {
        SetPosition(homePosition);
        SetRotation(homeRotation);
        steerReversed = reversed;
        state = StateReady;
        ball = GetComponent<Ball>();
        if (GameModeState.GetInstance().mode != 2)
            StartCoroutine(PromptAfterDelay());
    }

    public void Disarm()
    {
        SetPosition(homePosition);
        SetRotation(homeRotation);
        state = StateOff;
        if (ball != null)
            ball.ResetBall();
        ball = null;
        steerReversed = false;
        StopAllCoroutines();
    }

    public void ReverseSteering() { steerReversed = true; }
    public void SetReady() { state = StateReady; }
    public int GetState() { return state; }

    void BeginSwing()
    {
        if (ball == null || ball.IsRolling() || ball.IsFinished())
            return;
        // Without a screen size a touch has no place on the screen to swing from.
        if (!ScreenShape.HasSize())
            return;
        Vector3 position = TouchInput.GetTouchPosition();
        if (IsTouchOnUi(position))
            return;
        touchStart = Normalised(position);
        startAngle = GetTransform().eulerAngles.x;
        if (startAngle > maxSwingAngle + 0.01f)
            startAngle -= 360f;
        else if (startAngle < minSwingAngle - 0.01f)
            startAngle += 360f;
        startX = GetPosition().x;
        // Each swing measures its own backswing: kept from an earlier throw, a stroke with none
        // would be thrown with that throw's power.
        backswingAngle = startAngle;
        previousAngle = startAngle;
        state = StateSwinging;
    }

    // The touch is read again: the argument is not used.
    public bool IsTouchOnUi(Vector3 touchPosition)
    {
        if (uiCameras == null)
            return false;
        foreach (Camera uiCamera in uiCameras)
        {
            if (uiCamera == null)
                continue;
            Ray ray = uiCamera.ScreenPointToRay(TouchInput.GetTouchPosition());
            if (Physics.Raycast(ray, float.MaxValue, uiLayerMask.value))
                return true;
        }
        return false;
    }

    static Vector3 Normalised(Vector3 pixels)
    {
        Vector3 fraction = ScreenShape.Fraction(pixels);
        fraction.z = 0f;
        return fraction;
    }

    void Swing()
    {
        Vector3 t = Normalised(TouchInput.GetTouchPosition());
        float angle = Mathf.Clamp(startAngle + (t.y - touchStart.y) * swingDegreesPerScreen, minSwingAngle, maxSwingAngle);
        if (angle < backswingAngle || angle < previousAngle)
            backswingAngle = angle;
        previousAngle = angle;
        SetRotation(Quaternion.Euler(angle, 0f, 0f));
        float x = Mathf.Clamp(startX + (rightLimit - leftLimit) * (t.x - touchStart.x), rightLimit, leftLimit);
        Vector3 position = GetPosition();
        SetPosition(new Vector3(x, position.y, position.z));
        if (angle >= maxSwingAngle && SwipeTracker.GetCurrentVector().y > 0f)
            Release();
    }

    void Release()
    {
        if (SwipeTracker.GetCurrentDuration() <= 0f)
            return;
        Vector3 force = ComputeThrowForce();
        ball.Launch(force, new Vector3(-1000f, 0f, 0f));
        tiltBaseline = TouchInput.GetAcceleration().x;
        nextSteerTime = GetTime() + steerInterval;
        steerTotal = 0f;
        state = StateRolling;
        StopAllCoroutines();
    }

    public Vector3 ComputeThrowForce()
    {
        Vector3 d = SwipeTracker.GetCurrentVector();
        float k = (backswingAngle - maxSwingAngle) / (minSwingAngle - maxSwingAngle);
        float power = (maxPower - minPower) * k + minPower;
        Vector3 dir = new Vector3(-d.x * sideAimFactor, 0f, -d.y).normalized;
        dir.y = loft * k;
        float size = ball != null ? ball.GetSizeScale() : 1f;
        return dir * power * size;
    }

    void Steer()
    {
        if (ball == null || !ball.IsRolling())
            return;
        if (nextSteerTime > 0f && GetTime() < nextSteerTime)
            return;
        float s = Mathf.Clamp((TouchInput.GetAcceleration().x - tiltBaseline) * 2.0f, -1f, 1f);
        s = s > 0f ? s * s : -(s * s);
        float f = steerForce * s;
        f = f >= 0f ? f * rightSteerGain : f * leftSteerGain;
        if (steerReversed)
            f = -f;
        ball.AddSideForce(f);
        steerTotal += Mathf.Abs(f);
        nextSteerTime = GetTime() + steerInterval;
    }

    IEnumerator PromptAfterDelay()
    {
        yield return new WaitForSeconds(promptDelay);
        SoundManager sound = SoundManager.GetInstance();
        if (sound != null)
            sound.PlayEffect(promptClip);
    }
}
