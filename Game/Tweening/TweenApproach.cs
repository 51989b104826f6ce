using System.Collections;
using KorvaEngine;

// Immediate operations for a script to call every frame: each moves one property of an object a
// frame-rate-dependent step toward a target through the engine's critically damped spring,
// starting from a zero velocity, and keeps nothing between calls.
public partial class Tween
{
    // Plain or angle form of one damping step with a zero starting velocity.
    static float DampStep(float current, float target, float smoothTime, bool angle)
    {
        float velocity = 0f;
        return angle ? Mathf.SmoothDampAngle(current, target, ref velocity, smoothTime)
                     : Mathf.SmoothDamp(current, target, ref velocity, smoothTime);
    }

    static Vector3 DampStep(Vector3 current, Vector3 target, float smoothTime, bool angle)
    {
        float x = DampStep(current.x, target.x, smoothTime, angle);
        float y = DampStep(current.y, target.y, smoothTime, angle);
        float z = DampStep(current.z, target.z, smoothTime, angle);
        return new Vector3(x, y, z);
    }

    static float SmoothTimeOf(Hashtable args)
    {
        return args.Contains(Keys.duration) ? (float)args[Keys.duration] * Defaults.updateTimeFraction : Defaults.updateTime;
    }

    // The colour of the first source the object has: GUI texture, GUI text material, renderer
    // material, light. False when it has none.
    static bool ReadSourceColor(GameObject target, out Color color)
    {
        GUITexture texture = target.guiTexture;
        if (texture != null)
        {
            color = texture.color;
            return true;
        }
        GUIText text = target.guiText;
        if (text != null)
        {
            color = text.material.color;
            return true;
        }
        Renderer renderer = target.renderer;
        if (renderer != null)
        {
            color = renderer.material.color;
            return true;
        }
        Light light = target.light;
        if (light != null)
        {
            color = light.color;
            return true;
        }
        color = new Color(0f, 0f, 0f, 0f);
        return false;
    }

    static void WriteSourceColor(GameObject target, Color color)
    {
        GUITexture texture = target.guiTexture;
        if (texture != null)
        {
            texture.color = color;
            return;
        }
        GUIText text = target.guiText;
        if (text != null)
        {
            text.material.color = color;
            return;
        }
        Renderer renderer = target.renderer;
        if (renderer != null)
        {
            renderer.material.color = color;
            return;
        }
        Light light = target.light;
        if (light != null)
            light.color = color;
    }

    public static void ApproachColor(GameObject target, Color color, float duration)
    {
        ApproachColor(target, MakeArgs(Keys.color, color, Keys.duration, duration));
    }

    // Descends into the children first (unless withchildren is false), so every object is
    // handled after all of its descendants.
    public static void ApproachColor(GameObject target, Hashtable args)
    {
        Hashtable working = NormalizeArgs(args);
        if (!working.Contains(Keys.withchildren) || (bool)working[Keys.withchildren])
        {
            foreach (Transform child in target.transform)
                ApproachColor(child.gameObject, working);
        }
        float smoothTime = SmoothTimeOf(working);
        var colors = new Color[4];
        Color current;
        ReadSourceColor(target, out current);
        colors[0] = colors[1] = current;
        if (working.Contains(Keys.color))
            colors[1] = (Color)working[Keys.color];
        else
        {
            if (working.Contains(Keys.r))
                colors[1].r = (float)working[Keys.r];
            if (working.Contains(Keys.g))
                colors[1].g = (float)working[Keys.g];
            if (working.Contains(Keys.b))
                colors[1].b = (float)working[Keys.b];
            if (working.Contains(Keys.a))
                colors[1].a = (float)working[Keys.a];
        }
        colors[3].r = DampStep(colors[0].r, colors[1].r, smoothTime, false);
        colors[3].g = DampStep(colors[0].g, colors[1].g, smoothTime, false);
        colors[3].b = DampStep(colors[0].b, colors[1].b, smoothTime, false);
        colors[3].a = DampStep(colors[0].a, colors[1].a, smoothTime, false);
        WriteSourceColor(target, colors[3]);
    }

    public static void ApproachAlpha(GameObject target, float alpha, float duration)
    {
        ApproachAlpha(target, MakeArgs(Keys.alpha, alpha, Keys.duration, duration));
    }

    // The alpha key must already be lower-case: it is read before the table is normalised.
    public static void ApproachAlpha(GameObject target, Hashtable args)
    {
        args[Keys.a] = args[Keys.alpha];
        ApproachColor(target, args);
    }

    public static void ApproachAudio(GameObject target, float volume, float pitch, float duration)
    {
        ApproachAudio(target, MakeArgs(Keys.volume, volume, Keys.pitch, pitch, Keys.duration, duration));
    }

    public static void ApproachAudio(GameObject target, Hashtable args)
    {
        Hashtable working = NormalizeArgs(args);
        float smoothTime = SmoothTimeOf(working);
        AudioSource source;
        if (working.Contains(Keys.audiosource))
            source = (AudioSource)working[Keys.audiosource];
        else
        {
            source = target.audio;
            if (source == null)
                return;
        }
        var values = new Vector2[4];
        values[0] = values[1] = new Vector2(source.volume, source.pitch);
        if (working.Contains(Keys.volume))
            values[1].x = (float)working[Keys.volume];
        if (working.Contains(Keys.pitch))
            values[1].y = (float)working[Keys.pitch];
        values[3].x = DampStep(values[0].x, values[1].x, smoothTime, true);
        values[3].y = DampStep(values[0].y, values[1].y, smoothTime, true);
        source.volume = values[3].x;
        source.pitch = values[3].y;
    }

    public static void ApproachRotation(GameObject target, Vector3 rotation, float duration)
    {
        ApproachRotation(target, MakeArgs(Keys.rotation, rotation, Keys.duration, duration));
    }

    public static void ApproachRotation(GameObject target, Hashtable args)
    {
        Hashtable working = NormalizeArgs(args);
        Transform transform = target.transform;
        Vector3 before = transform.eulerAngles;
        float smoothTime = SmoothTimeOf(working);
        bool local = LocalOf(working);
        var angles = new Vector3[4];
        angles[0] = local ? transform.localEulerAngles : transform.eulerAngles;
        if (working.Contains(Keys.rotation))
        {
            object rotation = working[Keys.rotation];
            if (rotation is Transform)
                angles[1] = ((Transform)rotation).eulerAngles;
            else if (rotation is Vector3)
                angles[1] = (Vector3)rotation;
        }
        angles[3] = DampStep(angles[0], angles[1], smoothTime, true);
        if (local)
            transform.localEulerAngles = angles[3];
        else
            transform.eulerAngles = angles[3];
        Rigidbody body = target.rigidbody;
        if (body != null)
        {
            Vector3 after = transform.eulerAngles;
            transform.eulerAngles = before;
            body.MoveRotation(Quaternion.Euler(after));
        }
    }

    public static void ApproachScale(GameObject target, Vector3 scale, float duration)
    {
        ApproachScale(target, MakeArgs(Keys.scale, scale, Keys.duration, duration));
    }

    public static void ApproachScale(GameObject target, Hashtable args)
    {
        Hashtable working = NormalizeArgs(args);
        Transform transform = target.transform;
        float smoothTime = SmoothTimeOf(working);
        var scales = new Vector3[4];
        scales[0] = scales[1] = transform.localScale;
        scales[1] = VectorFromArgs(working, Keys.scale, scales[1], source => source.localScale);
        scales[3] = DampStep(scales[0], scales[1], smoothTime, false);
        transform.localScale = scales[3];
    }

    public static void ApproachPosition(GameObject target, Vector3 position, float duration)
    {
        ApproachPosition(target, MakeArgs(Keys.position, position, Keys.duration, duration));
    }

    public static void ApproachPosition(GameObject target, Hashtable args)
    {
        Hashtable working = NormalizeArgs(args);
        Transform transform = target.transform;
        Vector3 before = transform.position;
        float smoothTime = SmoothTimeOf(working);
        bool local = LocalOf(working);
        var positions = new Vector3[4];
        positions[0] = positions[1] = local ? transform.localPosition : transform.position;
        positions[1] = VectorFromArgs(working, Keys.position, positions[1], source => source.position);
        positions[3] = DampStep(positions[0], positions[1], smoothTime, false);
        if (working.Contains(Keys.facepath) && (bool)working[Keys.facepath])
            working[Keys.lookat] = positions[3];
        // Before the position is set: the object turns toward the point it is about to reach.
        if (working.Contains(Keys.lookat))
            ApproachLook(target, working);
        if (local)
            transform.localPosition = positions[3];
        else
            transform.position = positions[3];
        Rigidbody body = target.rigidbody;
        if (body != null)
        {
            Vector3 after = transform.position;
            transform.position = before;
            body.MovePosition(after);
        }
    }

    public static void ApproachLook(GameObject target, Vector3 lookAt, float duration)
    {
        ApproachLook(target, MakeArgs(Keys.lookat, lookAt, Keys.duration, duration));
    }

    // Always in world angles; with axis only the named axis turns.
    public static void ApproachLook(GameObject target, Hashtable args)
    {
        Hashtable working = NormalizeArgs(args);
        float smoothTime;
        if (working.Contains(Keys.lookduration))
            smoothTime = (float)working[Keys.lookduration] * Defaults.updateTimeFraction;
        else if (working.Contains(Keys.duration))
            smoothTime = (float)((float)working[Keys.duration] * 0.15f) * Defaults.updateTimeFraction;
        else
            smoothTime = Defaults.updateTime;
        Transform transform = target.transform;
        var angles = new Vector3[5];
        angles[0] = transform.eulerAngles;
        if (!working.Contains(Keys.lookat))
            return;
        Vector3 up = working.Contains(Keys.up) ? (Vector3)working[Keys.up] : Defaults.up;
        object lookAt = working[Keys.lookat];
        if (lookAt is Transform)
            transform.LookAt((Transform)lookAt, up);
        else if (lookAt is Vector3)
            transform.LookAt((Vector3)lookAt, up);
        angles[1] = transform.eulerAngles;
        transform.eulerAngles = angles[0];
        angles[3] = DampStep(angles[0], angles[1], smoothTime, true);
        transform.eulerAngles = angles[3];
        if (working.Contains(Keys.axis))
        {
            angles[4] = transform.eulerAngles;
            switch ((string)working[Keys.axis])
            {
            case Keys.x:
                angles[4].y = angles[0].y;
                angles[4].z = angles[0].z;
                break;
            case Keys.y:
                angles[4].x = angles[0].x;
                angles[4].z = angles[0].z;
                break;
            case Keys.z:
                angles[4].x = angles[0].x;
                angles[4].y = angles[0].y;
                break;
            }
            transform.eulerAngles = angles[4];
        }
    }

    // current + (target - current) * speed * dt: no spring, a plain share of the distance.
    public static float DampFloat(float current, float target, float speed)
    {
        float difference = target - current;
        return (float)(current + (double)difference * speed * Time.deltaTime);
    }

    public static Vector2 DampVector2(Vector2 current, Vector2 target, float speed)
    {
        return current + ((target - current) * speed) * Time.deltaTime;
    }

    public static Vector3 DampVector3(Vector3 current, Vector3 target, float speed)
    {
        return current + ((target - current) * speed) * Time.deltaTime;
    }

    public static Rect DampRect(Rect current, Rect target, float speed)
    {
        float x = DampFloat(current.x, target.x, speed);
        float y = DampFloat(current.y, target.y, speed);
        float width = DampFloat(current.width, target.width, speed);
        float height = DampFloat(current.height, target.height, speed);
        return new Rect(x, y, width, height);
    }
}
