using System.Globalization;
using KorvaEngine;

// Drives the humanoid figure's animator on set frames and prints, after each frame's evaluation,
// the hips, hands, feet and head in world space; its IK callback holds the right hand on the
// target and looks at it from frame 20. The animator is rebound mid-play (frame 15) and between
// recording (frames 20 to 30) and playback (32 to 36). Builds the figure's skinned mesh (a box along each segment, each box
// on its bone) at start. Every line it prints begins with "Humanoid: ".
public class HumanoidCheck : MonoBehaviour
{
    public Transform hips;
    public Transform leftHand;
    public Transform rightHand;
    public Transform leftFoot;
    public Transform rightFoot;
    public Transform head;
    public Transform target;
    // Segment i runs from bones[i] to tips[i] (a small block at the bone when null).
    public Transform[] bones;
    public Transform[] tips;
    public SkinnedMeshRenderer skin;

    Animator animator;
    int frame;

    void Start()
    {
        animator = GetComponent<Animator>();
        BuildSkin();
        Avatar avatar = animator.avatar;
        Report("avatar human " + (avatar != null && avatar.isHuman) + " valid " + (avatar != null && avatar.isValid));
        string layers = "layers " + animator.layerCount;
        for (int layer = 0; layer < animator.layerCount; ++layer)
            layers += " " + animator.GetLayerName(layer);
        Report(layers);
    }

    void Update()
    {
        ++frame;
        if (frame == 10)
            animator.SetFloat("Speed", 1.0f);
        else if (frame == 15)
            Rebind();
        else if (frame == 20)
            animator.StartRecording(0);
        else if (frame == 30)
        {
            animator.StopRecording();
            Report("recorded " + Format(animator.recorderStartTime) + " " + Format(animator.recorderStopTime));
            animator.SetLayerWeight(1, 1.0f);
        }
        else if (frame == 31)
        {
            Rebind();
            Report("rebound " + Format(animator.recorderStartTime) + " " + Format(animator.recorderStopTime));
        }
        else if (frame == 32)
        {
            animator.StartPlayback();
            animator.playbackTime = animator.recorderStartTime;
        }
        else if (frame == 36)
            animator.StopPlayback();
        else if (frame == 40)
            animator.SetBool("Mirror", true);
        else if (frame == 50)
            animator.SetBool("Mirror", false);
    }

    void OnAnimatorIK(int layerIndex)
    {
        Report("ik frame " + frame + " layer " + layerIndex);
        float weight = frame >= 20 ? 1.0f : 0.0f;
        animator.SetIKPosition(AvatarIKGoal.RightHand, target.position);
        animator.SetIKPositionWeight(AvatarIKGoal.RightHand, weight);
        animator.SetLookAtPosition(target.position);
        animator.SetLookAtWeight(weight, 0.2f, 0.8f);
    }

    void LateUpdate()
    {
        Quaternion turn = transform.rotation;
        Report("state " + frame + " " + animator.GetCurrentAnimatorStateInfo(0).nameHash + " " +
               Format(animator.GetCurrentAnimatorStateInfo(0).normalizedTime) + " " + Format(turn.x) + " " + Format(turn.y) + " " +
               Format(turn.z) + " " + Format(turn.w));
        Report("frame " + frame + " figure " + Format(transform.position) + " hips " + Format(hips.position) + " leftHand " + Format(leftHand.position) +
               " rightHand " + Format(rightHand.position) + " leftFoot " + Format(leftFoot.position) +
               " rightFoot " + Format(rightFoot.position) + " head " + Format(head.position));
        if (frame == 60)
            Application.Quit();
    }

    // Binding again from the start: the controller taken away and given back, which resets the
    // parameters, so the walk is asked for again.
    void Rebind()
    {
        RuntimeAnimatorController controller = animator.runtimeAnimatorController;
        animator.runtimeAnimatorController = null;
        animator.runtimeAnimatorController = controller;
        animator.SetFloat("Speed", 1.0f);
    }

    void BuildSkin()
    {
        int count = bones.Length;
        Vector3[] vertices = new Vector3[count * 8];
        BoneWeight[] weights = new BoneWeight[count * 8];
        int[] triangles = new int[count * 36];
        int[] faces = { 0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3 };
        Matrix4x4 toWorld = skin.transform.localToWorldMatrix;
        Matrix4x4 toSkin = skin.transform.worldToLocalMatrix;
        Matrix4x4[] bindposes = new Matrix4x4[count];
        for (int i = 0; i < count; ++i)
        {
            Vector3 from = bones[i].position;
            Vector3 to = tips[i] != null ? tips[i].position : from + new Vector3(0.0f, 0.08f, 0.0f);
            Vector3 min = Vector3.Min(from, to) - new Vector3(0.045f, 0.045f, 0.045f);
            Vector3 max = Vector3.Max(from, to) + new Vector3(0.045f, 0.045f, 0.045f);
            for (int corner = 0; corner < 8; ++corner)
            {
                Vector3 world = new Vector3((corner & 4) != 0 ? max.x : min.x, (corner & 2) != 0 ? max.y : min.y, (corner & 1) != 0 ? max.z : min.z);
                vertices[i * 8 + corner] = toSkin.MultiplyPoint3x4(world);
                BoneWeight weight = new BoneWeight();
                weight.boneIndex0 = i;
                weight.weight0 = 1.0f;
                weights[i * 8 + corner] = weight;
            }
            for (int k = 0; k < 36; ++k)
                triangles[i * 36 + k] = i * 8 + faces[k];
            bindposes[i] = bones[i].worldToLocalMatrix * toWorld;
        }
        Mesh mesh = new Mesh();
        mesh.vertices = vertices;
        mesh.triangles = triangles;
        mesh.boneWeights = weights;
        mesh.bindposes = bindposes;
        mesh.RecalculateBounds();
        skin.sharedMesh = mesh;
        skin.bones = bones;
    }

    static string Format(Vector3 v)
    {
        return Format(v.x) + " " + Format(v.y) + " " + Format(v.z);
    }

    static string Format(float value)
    {
        return value.ToString("R", CultureInfo.InvariantCulture);
    }

    static void Report(string text)
    {
        System.Console.WriteLine("Humanoid: " + text);
    }
}
