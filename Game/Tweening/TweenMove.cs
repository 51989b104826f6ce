using KorvaEngine;

// Moves: to a position, by an amount, or along a path. With a rigid body the step puts the
// transform back and hands the new position to the body.
public partial class Tween
{
    Vector3 Ease(Vector3 start, Vector3 end, float value)
    {
        float x = easing(start.x, end.x, value);
        float y = easing(start.y, end.y, value);
        float z = easing(start.z, end.z, value);
        return new Vector3(x, y, z);
    }

    bool FlagIsSet(string key)
    {
        return arguments.Contains(key) && (bool)arguments[key];
    }

    // Each of x, y, z present is added to that component, multiplied by the factor.
    Vector3 PlusComponents(Vector3 vector, float factor)
    {
        if (arguments.Contains(Keys.x))
            vector.x += factor * (float)arguments[Keys.x];
        if (arguments.Contains(Keys.y))
            vector.y += factor * (float)arguments[Keys.y];
        if (arguments.Contains(Keys.z))
            vector.z += factor * (float)arguments[Keys.z];
        return vector;
    }

    // Only a positive speed replaces the duration: 0, a negative speed or NaN would make the
    // tween endless or empty, so the table's duration stays.
    void ApplySpeed(float distance)
    {
        if (!arguments.Contains(Keys.speed))
            return;
        float speed = (float)arguments[Keys.speed];
        if (speed > 0f)
            duration = Mathf.Abs(distance) / speed;
    }

    void HandPositionToBody()
    {
        postUpdate = transform.position;
        if (!usesPhysics)
            return;
        transform.position = preUpdate;
        rigidbody.MovePosition(postUpdate);
    }

    void PrepareMoveAlongPath()
    {
        Vector3[] supplied = PathPointsOf(arguments[Keys.path]);
        // A path needs two points; an empty one goes the same way, and no step may evaluate a
        // spline that was never made.
        if (supplied.Length < 2)
        {
            Dispose();
            return;
        }
        Vector3 position = transform.position;
        bool joinToPath = !arguments.Contains(Keys.jointopath) || (bool)arguments[Keys.jointopath];
        int offset = position != supplied[0] && joinToPath ? 1 : 0;
        var controls = new Vector3[supplied.Length + 2 + offset];
        if (offset == 1)
            controls[1] = position;
        System.Array.Copy(supplied, 0, controls, 1 + offset, supplied.Length);
        int last = controls.Length - 1;
        controls[0] = controls[1] + (controls[1] - controls[2]);
        controls[last] = controls[last - 1] + (controls[last - 1] - controls[last - 2]);
        if (controls[1] == controls[last - 1])
        {
            controls[0] = controls[last - 2];
            controls[last] = controls[2];
        }
        vector3Targets = controls;
        pathSpline = new PathSpline(controls);
        if (arguments.Contains(Keys.speed))
            ApplySpeed(PathLength(controls));
    }

    void StepMoveAlongPath()
    {
        if (pathSpline == null)
            return;
        preUpdate = transform.position;
        float t = easing(0f, 1f, percentage);
        Vector3 point = pathSpline.Interpolate(Mathf.Clamp(t, 0f, 1f));
        if (isLocal)
            transform.localPosition = point;
        else
            transform.position = point;
        if (FlagIsSet(Keys.facepath))
        {
            float lookAhead = arguments.Contains(Keys.lookahead) ? (float)arguments[Keys.lookahead] : Defaults.lookAhead;
            float ahead = easing(0f, 1f, Mathf.Min(1f, percentage + lookAhead));
            arguments[Keys.lookat] = pathSpline.Interpolate(Mathf.Clamp(ahead, 0f, 1f));
        }
        HandPositionToBody();
    }

    void PrepareMoveTo()
    {
        vector3Targets = new Vector3[3];
        vector3Targets[0] = vector3Targets[1] = isLocal ? transform.localPosition : transform.position;
        vector3Targets[1] = VectorFromArgs(arguments, Keys.position, vector3Targets[1], source => source.position);
        if (FlagIsSet(Keys.facepath))
            arguments[Keys.lookat] = vector3Targets[1];
        ApplySpeed(Vector3.Distance(vector3Targets[0], vector3Targets[1]));
    }

    void StepMoveTo()
    {
        preUpdate = transform.position;
        vector3Targets[2] = Ease(vector3Targets[0], vector3Targets[1], percentage);
        SetPosition(vector3Targets[2]);
        if (percentage == 1f)
            SetPosition(vector3Targets[1]);
        HandPositionToBody();
    }

    void SetPosition(Vector3 position)
    {
        if (isLocal)
            transform.localPosition = position;
        else
            transform.position = position;
    }

    void PrepareMoveBy()
    {
        vector3Targets = new Vector3[5];
        vector3Targets[4] = transform.eulerAngles;
        vector3Targets[0] = vector3Targets[1] = vector3Targets[3] = transform.position;
        if (arguments.Contains(Keys.amount))
            vector3Targets[1] = vector3Targets[0] + (Vector3)arguments[Keys.amount];
        else
            vector3Targets[1] = PlusComponents(vector3Targets[1], 1f);
        if (FlagIsSet(Keys.facepath))
            arguments[Keys.lookat] = vector3Targets[1];
        ApplySpeed(Vector3.Distance(vector3Targets[0], vector3Targets[1]));
    }

    void StepMoveBy()
    {
        preUpdate = transform.position;
        bool looks = arguments.Contains(Keys.lookat);
        Vector3 angles = Vector3.zero;
        if (looks)
        {
            // The move follows the orientation the object had at the start, whatever the look did.
            angles = transform.eulerAngles;
            transform.eulerAngles = vector3Targets[4];
        }
        vector3Targets[2] = Ease(vector3Targets[0], vector3Targets[1], percentage);
        transform.Translate(vector3Targets[2] - vector3Targets[3], (Space)space);
        vector3Targets[3] = vector3Targets[2];
        if (looks)
            transform.eulerAngles = angles;
        HandPositionToBody();
    }
}
