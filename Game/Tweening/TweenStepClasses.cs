// The tween classes with the steps most tweens do without: a table that can hold a look-at target
// turns its object toward the target after the updates of every frame, and an object with a rigid
// body is moved in the fixed steps. The others have neither call.
public class LookingTween : Tween
{
    void LateUpdate()
    {
        LookAfterUpdate();
    }
}

public class PhysicsTween : Tween
{
    protected override bool HasFixedStep
    {
        get { return true; }
    }

    void FixedUpdate()
    {
        FixedStep();
    }
}

public class LookingPhysicsTween : LookingTween
{
    protected override bool HasFixedStep
    {
        get { return true; }
    }

    void FixedUpdate()
    {
        FixedStep();
    }
}
